#include "records/HpvTriage.h"
#include "platform/SqlQuery.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::hpv;

namespace {
const QDate kCollected(2024, 3, 10);
const QDate kReported(2024, 3, 25);
const QDate kTriageReported(2024, 4, 20);
}  // namespace

TEST(HpvResult, TheChannelsGiveTheOverallResult) {
    const struct {
        const char *h16, *h18, *other;
        bool invalid;
        Result expected;
    } cases[] = {
        {"P", "P", "P", false, Result::Hpv16},  // 16 whatever else
        {"P", "N", "", false, Result::Hpv16},
        {"N", "P", "P", false, Result::Hpv18},  // then 18
        {"", "P", "", false, Result::Hpv18},
        {"N", "N", "P", false, Result::OtherHighRisk},
        {"N", "N", "N", false, Result::Negative},
        {"N", "", "N", false, Result::Pending},  // a channel not reported yet
        {"", "", "", false, Result::Pending},
        {"P", "", "", true, Result::Invalid},  // the laboratory's word wins
    };
    for (const auto& c : cases)
        EXPECT_EQ(overall(c.h16, c.h18, c.other, c.invalid), c.expected)
            << c.h16 << "/" << c.h18 << "/" << c.other << " invalid " << c.invalid;
    for (Result r : {Result::Pending, Result::Negative, Result::Hpv16, Result::Hpv18,
                     Result::OtherHighRisk, Result::Invalid})
        EXPECT_EQ(resultFromCode(resultCode(r)), r);
}

// Every row of the triage table, and the referral that closes a colposcopy step.
TEST(HpvTriage, TheTableGivesTheNextStepAndItsDay) {
    const auto facts = [](Result r) {
        TestFacts f;
        f.result = r;
        f.collected = kCollected;
        f.reported = kReported;
        f.recallYears = 5;
        return f;
    };
    struct Case {
        const char* what;
        TestFacts facts;
        Step step;
        QDate due;
    };
    TestFacts phrAbnormalSmear = facts(Result::OtherHighRisk);
    phrAbnormalSmear.triage = TriageOutcome::Abnormal;
    phrAbnormalSmear.triageReported = kTriageReported;
    TestFacts phrNormal = phrAbnormalSmear;
    phrNormal.triage = TriageOutcome::Normal;
    TestFacts phrPendingTriage = phrAbnormalSmear;
    phrPendingTriage.triage = TriageOutcome::Pending;
    TestFacts repeatPositive = facts(Result::OtherHighRisk);
    repeatPositive.afterRecentOtherHighRisk = true;
    repeatPositive.triage = TriageOutcome::Normal;  // the earlier PHR decides first
    TestFacts referred16 = facts(Result::Hpv16);
    referred16.referredSinceReport = true;
    TestFacts referredAbnormal = phrAbnormalSmear;
    referredAbnormal.referredSinceReport = true;
    TestFacts referredTriage = facts(Result::OtherHighRisk);
    referredTriage.referredSinceReport = true;  // only a colposcopy step is closed
    TestFacts negativeThreeYears = facts(Result::Negative);
    negativeThreeYears.recallYears = 3;

    const Case cases[] = {
        {"no result yet", facts(Result::Pending), Step::None, {}},
        {"invalid", facts(Result::Invalid), Step::RepeatTest, QDate(2024, 6, 10)},
        {"negative", facts(Result::Negative), Step::Routine, QDate(2029, 3, 10)},
        {"negative, 3-year site", negativeThreeYears, Step::Routine, QDate(2027, 3, 10)},
        {"16", facts(Result::Hpv16), Step::Colposcopy, QDate(2024, 4, 24)},
        {"18", facts(Result::Hpv18), Step::Colposcopy, QDate(2024, 4, 24)},
        {"other high-risk", facts(Result::OtherHighRisk), Step::Triage, QDate(2024, 4, 24)},
        {"triage not read yet", phrPendingTriage, Step::Triage, QDate(2024, 4, 24)},
        {"triage abnormal", phrAbnormalSmear, Step::Colposcopy, QDate(2024, 5, 20)},
        {"triage normal", phrNormal, Step::RepeatInYear, QDate(2025, 3, 10)},
        {"positive again after PHR", repeatPositive, Step::Colposcopy, QDate(2024, 4, 24)},
        {"16 referred", referred16, Step::Referred, {}},
        {"triage abnormal, referred", referredAbnormal, Step::Referred, {}},
        {"triage step, referred", referredTriage, Step::Triage, QDate(2024, 4, 24)},
    };
    for (const Case& c : cases) {
        const NextStep next = nextStep(c.facts);
        EXPECT_EQ(next.step, c.step) << c.what;
        EXPECT_EQ(next.due, c.due) << c.what;
        EXPECT_EQ(stepFromCode(stepCode(next.step)), next.step) << c.what;
    }
}

TEST(HpvTriage, TheEighteenMonthWindowHasTwoEdges) {
    const QDate repeat(2025, 9, 10);
    EXPECT_TRUE(withinRecentWindow(QDate(2024, 3, 10), repeat));   // 18 months to the day
    EXPECT_FALSE(withinRecentWindow(QDate(2024, 3, 9), repeat));   // a day more
    EXPECT_TRUE(withinRecentWindow(QDate(2025, 9, 9), repeat));    // the day before
    EXPECT_FALSE(withinRecentWindow(QDate(2025, 9, 10), repeat));  // the same day is not earlier
    EXPECT_FALSE(withinRecentWindow(QDate(), repeat));
}

namespace {

void addTest(const QSqlDatabase& db, const QString& trNo, const QString& id, const QDate& collected,
             const QString& result, const QDate& reported) {
    SqlQuery(db,
             "INSERT INTO hpv_tran (TR_NO, ID_NO, COLLECT_DATE, RESULT, REPORT_DATE) "
             "VALUES (?, ?, ?, ?, ?)")
        .bind(trNo)
        .bind(textOrNull(id))
        .bind(dbDate(collected))
        .bind(result)
        .bind(dbDate(reported))
        .exec();
}

NextStep stored(const QSqlDatabase& db, const QString& trNo) {
    SqlQuery q(db, "SELECT NEXT_STEP, NEXT_DUE FROM hpv_tran WHERE TR_NO = ?");
    q.bind(trNo).exec();
    q.next();
    return {stepFromCode(q.text("NEXT_STEP")), dateFromDb(q.value("NEXT_DUE"))};
}

}  // namespace

// The stored step follows what is written about her: the triage smear's result, a repeat test
// after an other-high-risk one, and a referral the day before or on the report date.
TEST(HpvSteps, TheStoredStepFollowsHerRecords) {
    test::TestDb t;
    t.setUpSite();
    const QSqlDatabase db = t.db();
    const QString id = QStringLiteral("1101700230350");
    addTest(db, "H1", id, kCollected, "PHR", kReported);
    HpvSteps::refreshWoman(db, id);
    EXPECT_EQ(stored(db, "H1"), (NextStep{Step::Triage, QDate(2024, 4, 24)}));

    // The triage smear, first without a result, then NILM, then abnormal.
    SqlQuery(db, "INSERT INTO pap_tran (TR_NO, ID_NO, HPV_TR_NO) VALUES ('T1', ?, 'H1')")
        .bind(id)
        .exec();
    HpvSteps::refreshTest(db, "H1");
    EXPECT_EQ(stored(db, "H1").step, Step::Triage);
    SqlQuery(db,
             "INSERT INTO pap_lab (TRAN_NO, TR_NO, CATE, REPORT_DATE) "
             "VALUES ('L1', 'T1', '100', ?)")
        .bind(dbDate(kTriageReported))
        .exec();
    HpvSteps::refreshTest(db, "H1");
    EXPECT_EQ(stored(db, "H1"), (NextStep{Step::RepeatInYear, QDate(2025, 3, 10)}));
    SqlQuery(db, "UPDATE pap_lab SET CATE = '200' WHERE TRAN_NO = 'L1'").exec();
    HpvSteps::refreshWoman(db, id);
    EXPECT_EQ(stored(db, "H1"), (NextStep{Step::Colposcopy, QDate(2024, 5, 20)}));

    // A referral the day before the report date does not close it; one on that day does.
    SqlQuery(db, "INSERT INTO refer_tran (TR_NO, ID_NO, TR_DATE) VALUES ('R1', ?, ?)")
        .bind(id)
        .bind(dbDate(kReported.addDays(-1)))
        .exec();
    HpvSteps::refreshWoman(db, id);
    EXPECT_EQ(stored(db, "H1").step, Step::Colposcopy);
    SqlQuery(db, "INSERT INTO pap_activity (TR_NO, ID_NO, TR_DATE) VALUES ('A1', ?, ?)")
        .bind(id)
        .bind(dbDate(kReported))
        .exec();
    HpvSteps::refreshWoman(db, id);
    EXPECT_EQ(stored(db, "H1").step, Step::Referred);
    EXPECT_EQ(HpvSteps::openStepLine(db, id), "") << "nothing left open";

    // Her repeat test a year later is other-high-risk again: colposcopy straight away. A woman
    // without an ID is kept by her test alone.
    addTest(db, "H2", id, QDate(2025, 3, 12), "PHR", QDate(2025, 3, 20));
    addTest(db, "H3", {}, kCollected, "INV", kReported);
    HpvSteps::refresh(db, {id}, {"H3"});
    EXPECT_EQ(stored(db, "H2"), (NextStep{Step::Colposcopy, QDate(2025, 4, 19)}));
    EXPECT_EQ(HpvSteps::openStepLine(db, id),
              "มีผลตรวจ HPV รอดำเนินการ: พบเชื้อ HPV ชนิดความเสี่ยงสูงอื่น (ไม่ใช่ 16/18) — "
              "ส่งตรวจ Colposcopy ภายใน 19 เม.ย. 2568");
    EXPECT_EQ(stored(db, "H3"), (NextStep{Step::RepeatTest, QDate(2024, 6, 10)}));

    // A negative triage VIA of the repeat test does not undo that: the earlier PHR decides first.
    SqlQuery(db,
             "INSERT INTO via_tran (TR_NO, ID_NO, HPV_TR_NO, VIA_RESULT, TR_DATE) "
             "VALUES ('V1', ?, 'H2', '1', ?)")
        .bind(id)
        .bind(dbDate(QDate(2025, 4, 1)))
        .exec();
    HpvSteps::refreshWoman(db, id);
    EXPECT_EQ(stored(db, "H2").step, Step::Colposcopy);
    EXPECT_EQ(stored(db, "H1").step, Step::Referred);
}
