// The recall list and the programme indicators on a register counted by hand: women just inside
// and just outside the screening interval (by Pap smear and by VIA), a screening after the
// year, a woman registered twice, one of another unit, one without an ID; results of a period
// with a referral on the day of the report, one the day before it, and treatments after it.
#include "frozenclock.h"
#include "platform/SearchResult.h"
#include "platform/SqlQuery.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/ReportLayout.h"
#include "records/HpvTriage.h"
#include "records/SiteSettings.h"
#include "reports/ProgrammeIndicators.h"
#include "reports/ProgrammeIndicatorsFormLogic.h"
#include "reports/RecallList.h"
#include "reports/RecallListFormLogic.h"
#include "reports/ui/ProgrammeIndicatorsForm.h"
#include "reports/ui/RecallListForm.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

// Thai texts in failure messages as text.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Women = RecallList::Women;
using Row = ProgrammeIndicators::Row;

struct Woman {
    const char* popNo;
    QVariant id;
    const char* name;
    int age;  // in 2569
    const char* unit;
    QVariant moo;
};

class RecallTest : public ::testing::Test {
protected:
    RecallTest() {
        t.setUpSite();
        insertRow(t.db(), "id_hospital", {{"CODE", "H1"}, {"TITLE", "รพ.สต."}, {"NAME", "บ้านสวน"}});
        const QVariant null;
        const Woman women[] = {
            {"P01", "1000000000001", "ขวัญ", 30, "H1", "2"},     // never screened
            {"P02", "1000000000002", "กาญจนา", 31, "H1", "2"},  // not of a target age
            {"P03", "1000000000003", "ชบา", 35, "H1", "2"},     // Pap smear on the first day
            {"P04", "1000000000004", "จันทร์", 40, "H1", "10"},   // Pap smear the day before
            {"P05", "1000000000005", "ญาดา", 45, "H1", "2"},    // VIA on the first day
            {"P06", "1000000000006", "กมลา", 50, "H1", "2"},    // VIA the day before
            {"P07", "1000000000007", "คำ", 55, "H1", "2"},      // only a smear after the year
            {"P08", "1000000000008", "ฉวี", 60, "H1", "10"},     // registered twice
            {"P18", "1000000000008", "ฉวี", 60, "H2", "10"},
            {"P09", "1000000000009", "ซ้อน", 40, "H2", "3"},  // of another unit
            {"P10", null, "งาม", 30, "H1", null},            // no ID
        };
        for (const Woman& w : women)
            insertRow(t.db(), "pop_tran",
                      {{"POP_NO", w.popNo},
                       {"ID_NO", w.id},
                       {"TITLE_NAME", "นาง"},
                       {"FIRST_NAME", w.name},
                       {"LAST_NAME", "ใจดี"},
                       {"BIRTH_YEAR", QString::number(2569 - w.age)},
                       {"HOSPITAL_CODE", w.unit},
                       {"ADDRESS", "12"},
                       {"MOO_NO", w.moo},
                       {"AREA_CODE", "400101"},
                       {"TEL_NO", "0812345678"}});
        smear("S03", "1000000000003", "2022-01-01");
        smear("S04", "1000000000004", "2021-12-31");
        smear("S05", "1000000000005", "2019-05-01");
        smear("S06", "1000000000006", "2020-01-01");
        smear("S07", "1000000000007", "2027-01-01");
        via("V05", "1000000000005", "2022-01-01");
        via("V06", "1000000000006", "2021-12-31");
    }

    void smear(const char* no, const QVariant& id, const char* date, const char* unit = "H1") {
        insertRow(t.db(), "pap_tran",
                  {{"TR_NO", no},
                   {"PAP_NO", no},
                   {"ID_NO", id},
                   {"FIRST_NAME", no},
                   {"OBTAIN_DATE", date},
                   {"HOSPITAL_CODE", unit}});
    }
    void via(const char* no, const char* id, const char* date) {
        insertRow(t.db(), "via_tran", {{"TR_NO", no}, {"ID_NO", id}, {"TR_DATE", date}});
    }
    void result(const char* no, const char* cate, const QVariant& reported) {
        insertRow(t.db(), "pap_lab",
                  {{"TRAN_NO", QStringLiteral("L") + no},
                   {"TR_NO", no},
                   {"CATE", cate},
                   {"REPORT_DATE", reported}});
    }

    // The first names of a list, in its order.
    QStringList names(const SearchStatement& s, const RecallList& list) {
        SearchResult rows;
        rows.open(t.db(), s, RecallList::computedFields(), list.texts());
        QStringList out;
        for (qsizetype i = 0; !rows.row(i).isNull(); ++i)
            out << rows.row(i).text("FIRST_NAME") + "/" + rows.row(i).text("HOSPITAL_CODE");
        return out;
    }

    FrozenClock clock{QDate(2026, 6, 15), QTime(9, 0)};
    TestDb t;
    ScriptedInteraction ui;
};

TEST(ScreeningWindow, StartsTheDayAfterTheSameDayIntervalYearsBefore) {
    EXPECT_EQ(screeningWindowStart(QDate(2026, 12, 31), 5), QDate(2022, 1, 1));
    EXPECT_EQ(screeningWindowStart(QDate(2026, 6, 30), 3), QDate(2023, 7, 1));
    EXPECT_EQ(screeningWindowStart(QDate(2028, 2, 29), 1), QDate(2027, 3, 1));
}

TEST_F(RecallTest, ListsTheWomenDueByMooAndName) {
    const struct {
        QString unit;
        int interval;
        QStringList due;
        qint64 screened, target;
    } cases[] = {
        // Within five years: 1 January 2565 to 31 December 2569.
        {"H1", 5, {"งาม/H1", "กมลา/H1", "ขวัญ/H1", "คำ/H1", "จันทร์/H1", "ฉวี/H1"}, 2, 8},
        // Every unit: the woman of H2, and the one registered twice by her newer registration.
        {"", 5, {"งาม/H1", "กมลา/H1", "ขวัญ/H1", "คำ/H1", "ซ้อน/H2", "จันทร์/H1", "ฉวี/H2"}, 2, 9},
        // Four years: the screenings of 1 January 2565 are now too old.
        {"H1",
         4,
         {"งาม/H1", "กมลา/H1", "ขวัญ/H1", "คำ/H1", "ชบา/H1", "ญาดา/H1", "จันทร์/H1", "ฉวี/H1"},
         0,
         8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.unit).arg(c.interval).toStdString());
        const RecallList list(t.dm(), RecallRun{2569, c.unit, c.interval, {}});
        EXPECT_EQ(names(list.women(), list), c.due);
        EXPECT_EQ(list.count(), c.due.size());
        EXPECT_EQ(list.count(Women::Screened), c.screened);
        EXPECT_EQ(list.count(Women::Target), c.target);
        EXPECT_EQ(list.count(Women::Screened) + list.count(), list.count(Women::Target));
        qint64 target = 0;
        EXPECT_EQ(list.countScreened(&target), c.screened);
        EXPECT_EQ(target, c.target);
    }
}

TEST_F(RecallTest, TargetAgesAreThoseOfThePapAgeBands) {
    const RecallList list(t.dm(), RecallRun{2569, "", 5, {}});
    EXPECT_EQ(list.targetBirthYears(),
              QStringList({"2539", "2534", "2529", "2524", "2519", "2514", "2509"}));
    // A band of several ages takes each of them; a VIA band does not count.
    insertRow(t.db(), "pap_age", {{"TR_TYPE", "PAP"}, {"FROM_AGE", 61}, {"TO_AGE", 62}});
    insertRow(t.db(), "pap_age", {{"TR_TYPE", "VIA"}, {"FROM_AGE", 70}, {"TO_AGE", 70}});
    insertRow(t.db(), "pop_tran",
              {{"POP_NO", "P61"},
               {"ID_NO", "1000000000061"},
               {"FIRST_NAME", "ฎีกา"},
               {"BIRTH_YEAR", "2507"},
               {"HOSPITAL_CODE", "H1"}});
    EXPECT_EQ(list.targetBirthYears().mid(7), QStringList({"2508", "2507"}));
    EXPECT_EQ(list.count(Women::Target), 10);
}

TEST_F(RecallTest, ShowsTheLatestScreeningUpToTheEndOfTheYear) {
    const RecallList list(t.dm(), RecallRun{2569, "H1", 5, {}});
    SearchResult rows;
    rows.open(t.db(), list.women(), RecallList::computedFields(), list.texts());
    QMap<QString, QStringList> seen;
    for (qsizetype i = 0; !rows.row(i).isNull(); ++i) {
        const SearchRow& r = rows.row(i);
        seen[r.text("FIRST_NAME")] = {r.text("full_name"), r.text("age"), r.text("last_date"),
                                      r.text("last_kind"), r.text("full_addr")};
    }
    const QString addr = QStringLiteral("12 ม.2 ต.ในเมือง อ.เมืองขอนแก่น");
    EXPECT_EQ(seen["ขวัญ"], QStringList({"นางขวัญ ใจดี", "30", "", "ไม่เคยตรวจ", addr}));
    EXPECT_EQ(seen["จันทร์"][2], "2021-12-31");
    EXPECT_EQ(seen["จันทร์"][3], "Pap");
    EXPECT_EQ(seen["จันทร์"][4], QStringLiteral("12 ม.10 ต.ในเมือง อ.เมืองขอนแก่น"));
    // Her VIA is newer than her smear.
    EXPECT_EQ(seen["กมลา"][2], "2021-12-31");
    EXPECT_EQ(seen["กมลา"][3], "VIA");
    // A smear after the year does not count for it.
    EXPECT_EQ(seen["คำ"][3], "ไม่เคยตรวจ");
    EXPECT_EQ(seen["งาม"][3], "ไม่เคยตรวจ");
}

TEST_F(RecallTest, PrintsAVisitingListGroupedByMooWithTheirCounts) {
    RecallListFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(RecallRun{2569, "H1", 5, {}}));
    EXPECT_EQ(form.rowCount(), 6);
    const QStringList texts = ReportLayout::of(form.printout()).texts();
    auto at = [&](const QString& s) { return texts.indexOf(s); };
    for (const char* s : {"เยี่ยมแล้ว", "หมายเหตุ", "ไม่ระบุหมู่", "หมู่ที่ 2", "หมู่ที่ 10"})
        EXPECT_GE(at(s), 0) << s;
    EXPECT_LT(at("หมายเหตุ"), at("ไม่ระบุหมู่"));
    EXPECT_LT(at("ไม่ระบุหมู่"), at("รวมไม่ระบุหมู่  1 คน"));
    EXPECT_LT(at("รวมไม่ระบุหมู่  1 คน"), at("หมู่ที่ 2"));
    EXPECT_LT(at("นางกมลา ใจดี"), at("นางขวัญ ใจดี"));
    EXPECT_LT(at("นางคำ ใจดี"), at("รวมหมู่ที่ 2  3 คน"));
    EXPECT_LT(at("รวมหมู่ที่ 2  3 คน"), at("หมู่ที่ 10"));
    EXPECT_LT(at("หมู่ที่ 10"), at("รวมหมู่ที่ 10  2 คน"));
    EXPECT_GE(at("1-0000-00000-00-4"), 0) << "the ID as printed";
    EXPECT_GE(at("31 ธ.ค. 2564 Pap: รอผล"), 0);
    EXPECT_EQ(texts.mid(texts.size() - 3), QStringList({"รวมทั้งสิ้น", "6", "คน"}));

    const QVector<QStringList> csv = form.csvLines();
    ASSERT_EQ(csv.size(), 8);
    EXPECT_EQ(csv[0][1], "ชื่อ-นามสกุล");
    EXPECT_EQ(csv[1][1], "นางงาม ใจดี");
    EXPECT_EQ(csv[5], QStringList({"10", "นางจันทร์ ใจดี", "1000000000004", "40",
                                   "12 ม.10 ต.ในเมือง อ.เมืองขอนแก่น", "0812345678", "31 ธ.ค. 2564",
                                   "Pap: รอผล"}));
    EXPECT_EQ(csv[7][0], "รวม");
    EXPECT_EQ(csv[7][1], "6");
}

// Women screened by HPV tests, in moo 5 of H1, with the steps the triage rule gives them: the
// interval counts an HPV test like a smear, and a test's own next day lists her when it falls
// by the end of the year.
class HpvRecallTest : public RecallTest {
protected:
    HpvRecallTest() {
        const struct {
            const char* popNo;
            const char* name;
            int age;
        } women[] = {
            {"P21", "ฐิติ", 30},   {"P22", "ณัฐ", 35},    {"P23", "ดวง", 40}, {"P24", "ตุ๊ก", 45},
            {"P25", "ถนอม", 50}, {"P26", "ทองใบ", 55}, {"P27", "ธิดา", 60}, {"P28", "นงลักษณ์", 30},
        };
        for (const auto& w : women)
            insertRow(t.db(), "pop_tran",
                      {{"POP_NO", w.popNo},
                       {"ID_NO", idOf(w.popNo)},
                       {"TITLE_NAME", "นาง"},
                       {"FIRST_NAME", w.name},
                       {"LAST_NAME", "ใจดี"},
                       {"BIRTH_YEAR", QString::number(2569 - w.age)},
                       {"HOSPITAL_CODE", "H1"},
                       {"MOO_NO", "5"}});
        test("H21", "P21", "2022-01-01", "N");  // negative on the interval's first day
        test("H22", "P22", "2021-12-31", "N");  // and on the day before it
        // Other high-risk types with a normal triage smear: a repeat test twelve months on,
        // due on the year's last day and on the next year's first.
        test("H23", "P23", "2025-12-31", "PHR");
        triageSmear("T23", "P23", "H23", "100");
        test("H24", "P24", "2026-01-01", "PHR");
        triageSmear("T24", "P24", "H24", "100");
        // Invalid: a repeat three months on, due on 30 December and on 1 January.
        test("H25", "P25", "2026-09-30", "INV");
        test("H26", "P26", "2026-10-01", "INV");
        // Invalid, then a smear of her own: screened since.
        test("H27", "P27", "2026-03-01", "INV");
        smear("S27", idOf("P27"), "2026-04-01");
        // A negative test and a smear on one day.
        test("H28", "P28", "2023-05-05", "N");
        smear("S28", idOf("P28"), "2023-05-05");
        for (const char* popNo : {"P21", "P22", "P23", "P24", "P25", "P26", "P27", "P28"})
            hpv::HpvSteps::refreshWoman(t.db(), idOf(popNo));
    }

    static QString idOf(const char* popNo) {
        return QStringLiteral("20000000000") + QString::fromLatin1(popNo + 1);
    }
    void test(const char* trNo, const char* popNo, const char* collected, const char* result) {
        const QDate day = QDate::fromString(QString::fromLatin1(collected), Qt::ISODate);
        insertRow(t.db(), "hpv_tran",
                  {{"TR_NO", trNo},
                   {"ID_NO", idOf(popNo)},
                   {"COLLECT_DATE", collected},
                   {"REPORT_DATE", day.addDays(7).toString(Qt::ISODate)},
                   {"RESULT", result}});
    }
    void triageSmear(const char* trNo, const char* popNo, const char* hpvTrNo, const char* cate) {
        smear(trNo, idOf(popNo), "2026-01-20");
        insertRow(t.db(), "pap_lab",
                  {{"TRAN_NO", QStringLiteral("L") + trNo},
                   {"TR_NO", trNo},
                   {"CATE", cate},
                   {"REPORT_DATE", "2026-01-30"}});
        SqlQuery(t.db(), "UPDATE pap_tran SET HPV_TR_NO = ? WHERE TR_NO = ?")
            .bind(hpvTrNo)
            .bind(trNo)
            .exec();
    }

    // Each woman's last screening as the list shows it, by first name.
    QMap<QString, QString> lastScreenings(const RecallList& list, Women which) {
        SearchResult rows;
        rows.open(t.db(), list.women(which), RecallList::computedFields(), list.texts());
        QMap<QString, QString> out;
        for (qsizetype i = 0; !rows.row(i).isNull(); ++i)
            out[rows.row(i).text("FIRST_NAME")] =
                rows.row(i).text("last_date") + " " + rows.row(i).text("last_screening");
        return out;
    }
};

TEST_F(HpvRecallTest, CountsHpvTestsAndListsWomenByTheirOwnDay) {
    const RecallList list(t.dm(), RecallRun{2569, "H1", 5, {}});
    EXPECT_EQ(names(list.women(), list),
              QStringList({"งาม/H1", "กมลา/H1", "ขวัญ/H1", "คำ/H1", "ณัฐ/H1", "ดวง/H1", "ถนอม/H1",
                           "จันทร์/H1", "ฉวี/H1"}));
    EXPECT_EQ(list.count(), 9);
    // Screened: ชบา and ญาดา by smear and VIA, and every HPV woman but ณัฐ; ดวง and ถนอม are
    // both screened and due.
    EXPECT_EQ(list.count(Women::Screened), 9);
    qint64 target = 0;
    EXPECT_EQ(list.countScreened(&target), 9);
    EXPECT_EQ(target, 16);

    const QMap<QString, QString> due = lastScreenings(list, Women::Due);
    EXPECT_EQ(due["ณัฐ"], "2021-12-31 HPV: ไม่พบเชื้อ");
    EXPECT_EQ(due["ดวง"], "2025-12-31 HPV: พบ HPV ชนิดอื่น");  // her triage smear is not newer
    EXPECT_EQ(due["ถนอม"], "2026-09-30 HPV: ตรวจไม่ได้");
    EXPECT_EQ(due["จันทร์"], "2021-12-31 Pap: รอผล");
    EXPECT_EQ(due["ขวัญ"], QStringLiteral(" ไม่เคยตรวจ"));
    const QMap<QString, QString> screened = lastScreenings(list, Women::Screened);
    EXPECT_EQ(screened["นงลักษณ์"], "2023-05-05 HPV: ไม่พบเชื้อ");  // the test before the smear
    EXPECT_EQ(screened["ธิดา"], "2026-04-01 Pap: รอผล");
    EXPECT_EQ(screened["ญาดา"], "2022-01-01 VIA: รอผล");

    // An interval that ends on 30 June: ณัฐ's test is inside it and her day after it, ดวง's day
    // is after it too, and ถนอม's test after it counts for nothing.
    const RecallList mid(t.dm(), RecallRun{2569, "H1", 5, QDate(2026, 6, 30)});
    const QMap<QString, QString> midDue = lastScreenings(mid, Women::Due);
    EXPECT_FALSE(midDue.contains("ณัฐ"));
    EXPECT_FALSE(midDue.contains("ดวง"));
    EXPECT_EQ(midDue["ถนอม"], QStringLiteral(" ไม่เคยตรวจ"));

    // A negative test is a screening like any other: a ten-year list holds ณัฐ screened,
    // though the site's five years brought her routine screening due this year.
    const RecallList decade(t.dm(), RecallRun{2569, "H1", 10, {}});
    EXPECT_FALSE(lastScreenings(decade, Women::Due).contains("ณัฐ"));
    EXPECT_TRUE(lastScreenings(decade, Women::Due).contains("ดวง"));
}

TEST_F(RecallTest, RefusesAYearOrIntervalOutOfRangeInRed) {
    for (const RecallRun& run : {RecallRun{0, "", 5, {}}, RecallRun{2569, "", 0, {}}}) {
        RecallListFormLogic form(t.dm(), ui);
        EXPECT_FALSE(form.run(run));
        ASSERT_FALSE(ui.shown.isEmpty());
        EXPECT_EQ(ui.shown.last().tone, MessageTone::Red);
    }
}

TEST_F(RecallTest, TheIntervalIsTheSitesSettingUnlessHandedOver) {
    EXPECT_EQ(t.dm().site().recallYears(), SiteSettings::kRecallYears);
    EXPECT_EQ(recallRunOf(t.dm(), {.year = 2569}).interval, 5);
    t.dm().site().writeInit({{InitColumn::RecallYears, 3}});
    EXPECT_EQ(t.dm().site().recallYears(), 3);
    const RecallRun run = recallRunOf(t.dm(), {.year = 2569, .unit = "H1"});
    EXPECT_EQ(run.interval, 3);
    EXPECT_EQ(run.unit, "H1");
    EXPECT_EQ(recallRunOf(t.dm(), {.year = 2569, .interval = 4}).interval, 4);
    EXPECT_EQ(indicatorRunOf(t.dm(), {}).interval, 3);
    t.dm().site().writeInit({{InitColumn::RecallYears, 0}});
    EXPECT_EQ(t.dm().site().recallYears(), 5) << "a value out of range is not used";
}

class IndicatorTest : public RecallTest {
protected:
    IndicatorTest() {
        // Results of women outside the register, so that coverage stays as above.
        smear("Q1", "X1", "2026-01-10");
        result("Q1", "100", "2026-01-20");
        smear("Q2", "X2", "2026-02-01");
        result("Q2", "200", "2026-02-10");
        refer("R2", "X2", "2026-02-10");  // on the day of the report
        treat("A2", "X2", "2026-03-12");  // 30 days
        smear("Q3", "X3", "2026-03-01");
        result("Q3", "300", "2026-03-05");
        refer("R3", "X3", "2026-03-04");  // the day before the report
        treat("A3", "X3", "2026-03-15");  // 10 days
        smear("Q4", "X4", "2026-06-30");  // the last day of the period
        result("Q4", "200", "2026-07-05");
        smear("Q5", "X5", "2026-07-01");  // after the period
        result("Q5", "300", "2026-07-03");
        smear("Q6", "X6", "2026-04-01");  // unsatisfactory: no category
        result("Q6", "", "2026-04-05");
        smear("Q7", "X7", "2026-04-02", "H2");  // another unit
        result("Q7", "200", "2026-04-05");
        smear("Q8", "X8", "2026-05-01");  // no result yet
        smear("Q9", "X9", "2026-05-02");
        result("Q9", "200", "2026-05-10");
        treat("A9", "X9", "2026-07-09");  // 60 days
    }
    void refer(const char* no, const char* id, const char* date) {
        insertRow(t.db(), "refer_tran", {{"TR_NO", no}, {"ID_NO", id}, {"TR_DATE", date}});
    }
    void treat(const char* no, const char* id, const char* date) {
        insertRow(t.db(), "pap_activity", {{"TR_NO", no}, {"ID_NO", id}, {"TR_DATE", date}});
    }
    IndicatorRun period(const QDate& to = QDate(2026, 6, 30)) {
        return IndicatorRun{QDate(2026, 1, 1), to, "H1", 2569, 5};
    }
    QStringList requests(const SearchStatement& s) {
        SearchResult rows;
        rows.open(t.db(), s);
        QStringList out;
        for (qsizetype i = 0; !rows.row(i).isNull(); ++i)
            out << rows.row(i).text("TR_NO");
        return out;
    }
};

TEST_F(IndicatorTest, CountsEachIndicatorOfThePeriod) {
    const SummaryTable t1 = ProgrammeIndicators(t.dm(), period()).figures();
    // The five of the Pap smear, then the HPV tests' (hpv_indicators_test).
    ASSERT_EQ(t1.rows.size(), 22);
    auto figures = [](const SummaryRow& r) {
        return std::tuple(r.value("NUM").toLongLong(), r.value("DEN").toLongLong(),
                          r.value("VALUE").toDouble());
    };
    // Coverage at 30 June 2569: within 1 July 2564 to 30 June 2569 the women of 2565 and those
    // of 31 December 2564 count.
    EXPECT_EQ(figures(t1.rows[0]), std::tuple(4LL, 8LL, 50.0));
    EXPECT_EQ(figures(t1.rows[1]), std::tuple(4LL, 5LL, 80.0));  // Q2, Q3, Q4, Q9 of 5 read
    EXPECT_EQ(figures(t1.rows[2]), std::tuple(1LL, 4LL, 25.0));  // only Q2's referral counts
    EXPECT_EQ(figures(t1.rows[3]), std::tuple(3LL, 4LL, 75.0));
    EXPECT_EQ(figures(t1.rows[4]), std::tuple(3LL, 3LL, 30.0));  // median of 10, 30, 60 days

    // To the end of the year: only the screenings from 1 January 2565 count.
    const SummaryTable t2 = ProgrammeIndicators(t.dm(), period(QDate(2026, 12, 31))).figures();
    EXPECT_EQ(figures(t2.rows[0]), std::tuple(2LL, 8LL, 25.0));
    EXPECT_EQ(figures(t2.rows[1]), std::tuple(5LL, 6LL, 500.0 / 6));  // Q5 too

    // A unit without results: no share is made up.
    IndicatorRun none = period();
    none.unit = "H9";
    const SummaryTable t3 = ProgrammeIndicators(t.dm(), none).figures();
    for (const SummaryRow& r : t3.rows)
        EXPECT_TRUE(r.value("VALUE").isNull()) << r.value("DES").toString().toStdString();
}

TEST_F(IndicatorTest, ListsTheMembersBehindEachFigure) {
    const ProgrammeIndicators p(t.dm(), period());
    const struct {
        Row row;
        bool numerator;
        QStringList members;
    } cases[] = {
        {Row::Positivity, true, {"Q2", "Q3", "Q9", "Q4"}},
        {Row::Positivity, false, {"Q1", "Q2", "Q3", "Q9", "Q4"}},
        {Row::Referred, true, {"Q2"}},
        {Row::Referred, false, {"Q2", "Q3", "Q9", "Q4"}},
        {Row::Treated, true, {"Q2", "Q3", "Q9"}},
        {Row::DaysToTreatment, false, {"Q2", "Q3", "Q9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.row) * 10 + c.numerator);
        EXPECT_EQ(requests(p.membersOf(c.row, c.numerator)), c.members);
    }
    const RecallList women(t.dm(), p.coverageRun());
    EXPECT_EQ(names(p.membersOf(Row::Coverage, true), women),
              QStringList({"กมลา/H1", "ชบา/H1", "ญาดา/H1", "จันทร์/H1"}));
    EXPECT_EQ(names(p.membersOf(Row::Coverage, false), women).size(), 8);
}

TEST_F(IndicatorTest, TheFormShowsPrintsAndWritesTheSummary) {
    ProgrammeIndicatorsFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(indicatorRunOf(
        t.dm(),
        {.year = 2569, .from = QDate(2026, 1, 1), .to = QDate(2026, 6, 30), .unit = "H1"})));
    const QVector<QStringList> csv = form.csvLines();
    ASSERT_EQ(csv.size(), 23);
    EXPECT_EQ(csv[0], QStringList({"ตัวชี้วัด", "ตัวตั้ง", "ตัวหาร", "ร้อยละ/วัน", "ค่าที่ใช้เทียบ"}));
    EXPECT_EQ(csv[1].mid(1, 3), QStringList({"4", "8", "50.00"}));
    EXPECT_EQ(csv[5].mid(1, 3), QStringList({"3", "3", "30.0"}));
    EXPECT_EQ(form.chart().values, QVector<double>({50, 80, 25, 75}));

    ASSERT_TRUE(form.showMembersOf(2, true));
    EXPECT_FALSE(form.drilledWomen());
    EXPECT_EQ(form.drillDown().row(0).text("TR_NO"), "Q2");
    EXPECT_TRUE(form.drillDown().row(1).isNull());
    const QStringList printed = ReportLayout::of(form.printout(true)).texts();
    EXPECT_GE(printed.indexOf("ผลผิดปกติที่ได้รับการส่งต่อ : ตัวตั้ง"), 0);
    EXPECT_GE(printed.indexOf("Q2"), 0);

    const QStringList summary = ReportLayout::of(form.printout(false)).texts();
    EXPECT_GE(summary.indexOf("30.0 วัน"), 0);
    EXPECT_GE(summary.indexOf("ไม่น้อยกว่า 80%"), 0);

    // A range that ends before it starts is refused in red.
    ProgrammeIndicatorsFormLogic wrong(t.dm(), ui);
    EXPECT_FALSE(wrong.run(IndicatorRun{QDate(2026, 2, 1), QDate(2026, 1, 1), "", 2569, 5}));
    EXPECT_EQ(ui.shown.last().tone, MessageTone::Red);
}

// The two windows offscreen: the list with its rows, the summary with the members of a row.
TEST_F(IndicatorTest, TheWindowsShowTheListAndTheMembersOfARow) {
    RecallListForm recall(t.dm(), ui);
    ASSERT_TRUE(recall.run(RecallRun{2569, "H1", 5, {}}));
    recall.show();
    ASSERT_TRUE(QTest::qWaitFor([&recall] { return !recall.busy(); }, 60000));
    EXPECT_EQ(recall.heading()->text(), QStringLiteral("ผู้ที่ถึงกำหนดตรวจ ประจำปี 2569"));
    EXPECT_EQ(recall.list()->view()->model()->rowCount(), 6);

    ProgrammeIndicatorsForm form(t.dm(), ui);
    ASSERT_TRUE(form.run(period()));
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, 60000));
    ASSERT_EQ(form.summary()->rowCount(), 22);
    EXPECT_EQ(form.summary()->item(4, 3)->text(), QStringLiteral("30.0 วัน"));
    form.summary()->setCurrentCell(0, 0);
    EXPECT_TRUE(form.women()->isVisible());
    EXPECT_EQ(form.women()->view()->model()->rowCount(), 4);
    form.denominatorButton()->setChecked(true);
    EXPECT_EQ(form.women()->view()->model()->rowCount(), 8);
    form.summary()->setCurrentCell(1, 0);
    EXPECT_FALSE(form.women()->isVisible());
    EXPECT_TRUE(form.requests()->isVisible());
    EXPECT_EQ(form.requests()->view()->model()->rowCount(), 5);
}

// velmora-admin writes the same CSV as the windows.
TEST_F(IndicatorTest, AsCsvWithoutAScreen) {
    QProcess admin;
    admin.start(VELMORA_ADMIN_TOOL, {"report", t.path(), "recall", "--year", "2569", "--unit", "H1",
                                     "--interval", "4"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    QStringList lines =
        QString::fromUtf8(admin.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines[5].startsWith("2,นางชบา ใจดี,1000000000003,35,")) << lines[5].toStdString();
    EXPECT_EQ(lines[9], "รวม,8,,,,,,");

    admin.start(VELMORA_ADMIN_TOOL, {"report", t.path(), "indicators", "--from", "01/01/2569",
                                     "--to", "30/06/2569", "--unit", "H1", "--year", "2569"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    lines = QString::fromUtf8(admin.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 23);
    EXPECT_TRUE(lines[3].endsWith(",1,4,25.00,ไม่น้อยกว่า 90%")) << lines[3].toStdString();
}

TEST(IndicatorMedian, TakesTheMiddleOrTheMeanOfTheTwoMiddleValues) {
    EXPECT_FALSE(ProgrammeIndicators::median({}).has_value());
    EXPECT_EQ(ProgrammeIndicators::median({7}), 7.0);
    EXPECT_EQ(ProgrammeIndicators::median({30, 10, 60}), 30.0);
    EXPECT_EQ(ProgrammeIndicators::median({4, 1, 3, 2}), 2.5);
}

}  // namespace
