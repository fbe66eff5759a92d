// The safety net on a fixture counted by hand, seen on 30 June 2026 with 90 days allowed: a
// result is listed from 1 April 2026 backwards (a report of 31 March has run out its days, one
// of 1 April has its last day today); follow-up counts from the report date up to and including
// the 90th day after it.
#include "frozenclock.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/HpvTriage.h"
#include "records/PersonTexts.h"
#include "records/SafetyNetCount.h"
#include "records/Screens.h"
#include "reports/SafetyNetFormLogic.h"
#include "reports/SafetyNetList.h"
#include "reports/SafetyNetPrintout.h"
#include "reports/ui/ReportScreens.h"
#include "reports/ui/SafetyNetForm.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

// Thai texts in failure messages as text.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
static void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '(' << l.join(", ").toStdString() << ')';
}

namespace {

const QDate kToday(2026, 6, 30);

QString day(int daysBeforeToday) {
    return kToday.addDays(-daysBeforeToday).toString(Qt::ISODate);
}

class SafetyNetTest : public ::testing::Test {
protected:
    SafetyNetTest() {
        t.setUpSite();
        insertRow(t.db(), "id_hospital", {{"CODE", "H2"}, {"TITLE", "รพ.สต."}, {"NAME", "บ้านดอน"}});
        const QString R = day(200);  // 12 Dec 2025; its 90th day is 12 Mar 2026
        // Listed: days run out without follow-up.
        woman("A", "ก่อนครบ", {{"R1", day(91), "200", "010"}});
        // Not listed: today is her last allowed day.
        woman("B", "ครบวันนี้", {{"R1", day(90), "200", "010"}});
        // Referred on the 90th day (not listed) and on the 91st (listed).
        woman("C", "ส่งต่อวันสุดท้าย", {{"R1", R, "200", "010"}});
        insertRow(t.db(), "refer_tran",
                  {{"TR_NO", "F-C"}, {"ID_NO", id("C")}, {"TR_DATE", "2026-03-12"}});
        woman("D", "ส่งต่อช้า", {{"R1", R, "200", "010"}});
        insertRow(t.db(), "refer_tran",
                  {{"TR_NO", "F-D"}, {"ID_NO", id("D")}, {"TR_DATE", "2026-03-13"}});
        // A referral the day before the report does not follow the result up.
        woman("E", "ส่งต่อก่อนผล", {{"R1", R, "300", "010"}});
        insertRow(t.db(), "refer_tran",
                  {{"TR_NO", "F-E"}, {"ID_NO", id("E")}, {"TR_DATE", "2025-12-11"}});
        // Treated on the report day itself.
        woman("F", "รักษาวันรายงาน", {{"R1", R, "200", "010"}});
        insertRow(t.db(), "pap_activity", {{"TR_NO", "T-F"}, {"ID_NO", id("F")}, {"TR_DATE", R}});
        // A newer smear on the 90th day (not listed) and on the 91st (listed).
        woman("G", "ตรวจซ้ำทัน", {{"R1", R, "200", "010"}});
        smear("G", "R2", "2026-03-12");
        woman("H", "ตรวจซ้ำช้า", {{"R1", R, "200", "010"}});
        smear("H", "R2", "2026-03-13");
        // An unsatisfactory specimen, the oldest.
        woman("I", "สิ่งส่งตรวจไม่เพียงพอ", {{"R1", day(300), "", "030"}});
        // Abnormal, then a newer normal result: not listed.
        woman("J", "ผลล่าสุดปกติ", {{"R1", day(400), "200", "010"}, {"R2", day(200), "100", "010"}});
        // Normal, then a newer abnormal result at unit H2: listed by the newer one.
        woman("K", "ผลล่าสุดผิดปกติ", {{"R1", day(500), "100", "010"}, {"R2", day(250), "300", "010"}},
              "H2");
        // Two results of one report date and one smear date: the higher result number is the
        // latest (normal).
        woman("L", "วันเดียวกัน", {{"R1", day(150), "200", "010"}, {"R2", day(150), "100", "010"}});
        // Without an ID she cannot be tied to her follow-up: left out.
        woman("M", "ไม่มีเลขบัตร", {{"R1", day(150), "200", "010"}}, "12345", "");
        // Normal.
        woman("N", "ปกติ", {{"R1", day(150), "100", "010"}});
        insertRow(t.db(), "pap_lab_sub",
                  {{"TRAN_NO", "S1"},
                   {"TR_NO", "A-R1"},
                   {"CATE_SUB", "211"},
                   {"CATE_TYPE", "CATE_2"},
                   {"SELECT_FLAG", "Y"}});
        t.dm().codes().reload();
    }

    struct Result {
        const char* request;
        QString reportDate;
        const char* cate;
        const char* adequacy;
        int smearDaysBefore = 14;  // the smear taken this many days before the report; < 0: none
    };

    static QString id(const char* who) {
        return QStringLiteral("31000000000%1").arg(int(who[0]) - 'A' + 10);
    }

    void woman(const char* who, const char* name, const QVector<Result>& results,
               const QString& unit = QStringLiteral("12345"), std::optional<QString> idNo = {}) {
        for (const Result& r : results) {
            const QString trNo = QString::fromLatin1(who) + "-" + r.request;
            const QDate reported = QDate::fromString(r.reportDate, Qt::ISODate);
            insertRow(
                t.db(), "pap_tran",
                {{"TR_NO", trNo},
                 {"ID_NO", idNo.value_or(id(who))},
                 {"TITLE_NAME", "นาง"},
                 {"FIRST_NAME", QString::fromUtf8(name)},
                 {"LAST_NAME", QString::fromLatin1(who)},
                 {"AGE", 45},
                 {"ADDRESS", "12"},
                 {"MOO_NO", "3"},
                 {"TEL_NO", "081-000-0000"},
                 {"HOSPITAL_CODE", unit},
                 {"OBTAIN_DATE",
                  r.smearDaysBefore < 0
                      ? QVariant()
                      : QVariant(reported.addDays(-r.smearDaysBefore).toString(Qt::ISODate))}});
            insertRow(t.db(), "pap_lab",
                      {{"TRAN_NO", "L-" + trNo},
                       {"TR_NO", trNo},
                       {"REPORT_DATE", r.reportDate},
                       {"CATE", r.cate},
                       {"ADEQUACY", r.adequacy},
                       {"HOSPITAL_LAB_NAME", "ห้องปฏิบัติการเขต"}});
        }
    }

    void smear(const char* who, const char* request, const char* date) {
        insertRow(t.db(), "pap_tran",
                  {{"TR_NO", QString::fromLatin1(who) + "-" + request},
                   {"ID_NO", id(who)},
                   {"OBTAIN_DATE", date}});
    }

    // The women listed, by the last name that names them.
    QStringList listed(SafetyNetFormLogic& form) {
        QStringList who;
        for (qsizetype i = 0; !form.row(i).isNull(); ++i)
            who << form.row(i).text("LAST_NAME");
        return who;
    }

    TestDb t;
    ScriptedInteraction ui;
    FrozenClock clock{kToday, QTime(9, 0)};
};

TEST_F(SafetyNetTest, ListsTheWomenLeftWithoutFollowUpOldestFirst) {
    SafetyNetFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(SafetyNetCriteria{}));
    EXPECT_EQ(listed(form), QStringList({"I", "K", "D", "E", "H", "A"}));
    EXPECT_EQ(form.listCount(), 6);
    // The main menu counts the same women.
    EXPECT_EQ(SafetyNetCount::count(t.db()), 6);
    EXPECT_TRUE(ui.shown.isEmpty());

    const SearchRow& a = form.row(5);
    EXPECT_EQ(a.text("full_name"), QStringLiteral("นางก่อนครบ A"));
    EXPECT_EQ(a.text("id_text"), QStringLiteral("3-1000-00000-01-0"));
    EXPECT_EQ(a.value("days_waiting").toInt(), 91);
    EXPECT_EQ(a.text("result_text"), QStringLiteral("ASC-US"));
    EXPECT_EQ(a.text("lab_name"), QStringLiteral("ห้องปฏิบัติการเขต"));
    EXPECT_EQ(a.text("TEL_NO"), QStringLiteral("081-000-0000"));
    EXPECT_TRUE(a.text("full_addr").startsWith(QStringLiteral("12 หมู่ที่ 3")));
    EXPECT_EQ(form.row(0).text("result_text"), QStringLiteral("Unsatisfactory for evaluation"));
    EXPECT_EQ(form.row(0).value("days_waiting").toInt(), 300);
    EXPECT_EQ(form.row(1).text("result_text"), QStringLiteral("Other malignant neoplasms"));
    EXPECT_EQ(form.row(2).text("result_text"), QStringLiteral("Epithelial cell abnormalities"));
}

TEST_F(SafetyNetTest, CriteriaNarrowTheList) {
    const struct {
        const char* what;
        SafetyNetCriteria criteria;
        QStringList women;
    } cases[] = {
        // With 100 days the referral of day 91 and the smear of day 91 are in time, and A's
        // days have not run out.
        {"100 days", {100, {}, {}, {}}, {"I", "K", "E"}},
        // With none, only what happened on the report day itself counts.
        {"0 days", {0, {}, {}, {}}, {"I", "K", "C", "D", "E", "G", "H", "A", "B"}},
        {"report dates", {90, QDate(2025, 10, 1), QDate(2025, 12, 12), {}}, {"K", "D", "E", "H"}},
        {"open start", {90, {}, QDate(2025, 10, 1), {}}, {"I"}},
        {"open end", {90, QDate(2026, 1, 1), {}, {}}, {"A"}},
        {"unit", {90, {}, {}, "H2"}, {"K"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SafetyNetFormLogic form(t.dm(), ui);
        ASSERT_TRUE(form.run(c.criteria));
        EXPECT_EQ(listed(form), c.women);
        EXPECT_EQ(form.listCount(), c.women.size());
        EXPECT_EQ(SafetyNetCount::count(t.db(), c.criteria), c.women.size());
    }
}

// Of two results reported on one day, the one of the later smear is her latest, whatever their
// numbers; a smear without a date is older than any with one.
TEST_F(SafetyNetTest, OfResultsReportedOnOneDayTheLaterSmearIsTheLatest) {
    // The abnormal result of her later smear has the smaller number.
    woman("O", "ตรวจซ้ำผิดปกติ",
          {{"R1", day(150), "200", "010", 20}, {"R2", day(150), "100", "010", 60}}, "H3");
    // Her normal result has the larger number but no smear date.
    woman("P", "ไม่ทราบวันป้าย",
          {{"R1", day(150), "300", "010", 20}, {"R2", day(150), "100", "010", -1}}, "H3");
    // The normal result is of her later smear: not listed.
    woman("Q", "ตรวจซ้ำปกติ",
          {{"R1", day(150), "100", "010", 20}, {"R2", day(150), "200", "010", 60}}, "H3");
    const SafetyNetCriteria h3{90, {}, {}, "H3"};
    SafetyNetFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(h3));
    EXPECT_EQ(listed(form), QStringList({"O", "P"}));
    EXPECT_EQ(form.row(0).text("TR_NO"), QStringLiteral("O-R1"));
    EXPECT_EQ(form.row(1).text("TR_NO"), QStringLiteral("P-R1"));
    EXPECT_EQ(SafetyNetCount::count(t.db(), h3), 2);
}

TEST_F(SafetyNetTest, ReadsTheCriteriaHandedOverAndRefusesBadOnes) {
    SafetyNetFormLogic form(t.dm(), ui);
    std::optional<SafetyNetCriteria> c = form.criteriaOf({});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->days, 90);
    EXPECT_FALSE(c->from.isValid());
    EXPECT_FALSE(c->to.isValid());
    EXPECT_TRUE(c->unit.isEmpty());
    c = form.criteriaOf({.days = 30, .from = QDate(2025, 1, 1), .unit = " H2 "});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->days, 30);
    EXPECT_EQ(c->from, QDate(2025, 1, 1));
    EXPECT_FALSE(c->to.isValid());
    EXPECT_EQ(c->unit, QStringLiteral("H2"));
    EXPECT_TRUE(ui.shown.isEmpty());

    const QString badDays = QStringLiteral("จำนวนวันที่ให้ติดตามต้องเป็นตัวเลข 0 ถึง 3650 วัน โปรดตรวจสอบ");
    const struct {
        screens::SafetyNetForm::Args args;
        QString message;
    } refused[] = {
        {{.days = -1}, badDays},
        {{.days = 3651}, badDays},
        {{.from = QDate(2025, 3, 1), .to = QDate(2025, 2, 28)},
         QStringLiteral("วันที่เริ่มต้นอยู่หลังวันที่สิ้นสุด โปรดตรวจสอบ")},
    };
    for (const auto& r : refused) {
        ui.shown.clear();
        EXPECT_FALSE(form.criteriaOf(r.args));
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.last().kind, QStringLiteral("dlg1"));
        EXPECT_EQ(ui.last().caption, QStringLiteral("ผลผิดปกติที่ยังไม่ได้ติดตาม"));
        EXPECT_EQ(ui.last().text, r.message);
        EXPECT_EQ(ui.last().tone, MessageTone::Red);
    }

    // The registered screen refuses them before its window opens.
    registerReportScreens();
    ui.shown.clear();
    EXPECT_FALSE(ScreenRegistry::open<screens::SafetyNetForm>({nullptr, t.dm(), ui}, {.days = -5}));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().text, badDays);
}

TEST_F(SafetyNetTest, OpensTheRequestAndTheHistoryOfTheChosenWoman) {
    SafetyNetFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(SafetyNetCriteria{}));
    form.showRequest(5);
    form.showHistory(1);
    ASSERT_EQ(ui.shown.size(), 2);
    const screens::RequestViewDialog::Args shown =
        openedWith<screens::RequestViewDialog>(ui.shown[0]);
    EXPECT_EQ(shown.trNo, "A-R1");
    EXPECT_EQ(shown.mode, screens::RequestViewDialog::Mode::All);
    EXPECT_EQ(openedWith<screens::ClientHistoryDialog>(ui.shown[1]).idNo, id("K"));
    form.showRequest(6);  // past the end
    EXPECT_EQ(ui.shown.size(), 2);
}

TEST_F(SafetyNetTest, ChartCountsTheWomenByMonthsWaited) {
    const struct {
        QDate reported, today;
        int months;
    } cases[] = {
        {QDate(2026, 1, 31), QDate(2026, 2, 27), 0},  {QDate(2026, 1, 31), QDate(2026, 2, 28), 1},
        {QDate(2026, 2, 28), QDate(2026, 3, 27), 0},  {QDate(2026, 3, 31), QDate(2026, 6, 30), 3},
        {QDate(2025, 6, 30), QDate(2026, 6, 29), 11}, {QDate(2025, 6, 30), QDate(2026, 6, 30), 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafetyNetList::monthsWaited(c.reported, c.today), c.months)
            << c.reported.toString(Qt::ISODate).toStdString() << " "
            << c.today.toString(Qt::ISODate).toStdString();

    // The bands are counted by the last report day of each: the same bands, month ends included.
    for (const QDate& today : {QDate(2026, 2, 28), QDate(2026, 3, 31), QDate(2028, 2, 29),
                               QDate(2026, 12, 31), QDate(2026, 6, 30)})
        for (int months : {1, 3, 6, 12, 24}) {
            const QDate last = SafetyNetList::lastReportWaited(months, today);
            for (QDate r = today.addMonths(-30); r <= today; r = r.addDays(1))
                ASSERT_EQ(r <= last, SafetyNetList::monthsWaited(r, today) >= months)
                    << r.toString(Qt::ISODate).toStdString() << " "
                    << today.toString(Qt::ISODate).toStdString() << " " << months;
        }

    SafetyNetFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(SafetyNetCriteria{}));
    // A 3 months; D, E, H 6; K 8; I 9 (30 Jun back to 3 Sep 2025 is 9 whole months).
    EXPECT_EQ(form.chart().labels,
              QStringList({"น้อยกว่า 3 เดือน", "3-5 เดือน", "6-11 เดือน", "12-23 เดือน", "24 เดือนขึ้นไป"}));
    EXPECT_EQ(form.chart().values, QVector<double>({0, 1, 5, 0, 0}));

    ASSERT_TRUE(form.run(SafetyNetCriteria{90, {}, {}, "nobody"}));
    EXPECT_TRUE(form.chart().isEmpty());
}

TEST_F(SafetyNetTest, PrintsAndSavesTheWholeList) {
    SafetyNetFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(SafetyNetCriteria{90, {}, {}, "H2"}));
    EXPECT_EQ(form.criteriaLine(),
              QStringLiteral("ไม่ได้ส่งต่อ รักษา หรือตรวจซ้ำภายใน 90 วันหลังวันรายงานผล   "
                             "สถานบริการป้ายเสมียร์ รพ.สต.บ้านดอน"));
    const QVector<QStringList> csv = form.csvLines();
    ASSERT_EQ(csv.size(), 3);
    EXPECT_EQ(csv[0].first(), QStringLiteral("ชื่อ-นามสกุล"));
    EXPECT_EQ(csv[0].last(), QStringLiteral("รอมาแล้ว (วัน)"));
    EXPECT_EQ(csv[1][0], QStringLiteral("นางผลล่าสุดผิดปกติ K"));
    EXPECT_EQ(csv[1].mid(6, 3),
              QStringList({"ยังไม่ได้ส่งต่อ รักษา หรือตรวจซ้ำ", "160",
                           thaiDateShort(QDate::fromString(day(250), Qt::ISODate))}));
    EXPECT_EQ(csv[1].last(), QStringLiteral("250"));
    EXPECT_EQ(csv[2][0], QStringLiteral("รวม 1 คน"));

    const QStringList printed = ReportLayout::of(form.printout()).texts();
    for (const QString& text :
         {QStringLiteral("รายชื่อผู้มีผลผิดปกติที่ยังไม่ได้ติดตาม"), QStringLiteral("นางผลล่าสุดผิดปกติ K"),
          QStringLiteral("160"), QStringLiteral("รวม"), QStringLiteral("1")})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString();

    ASSERT_TRUE(form.run(SafetyNetCriteria{90, {}, {}, "nobody"}));
    EXPECT_TRUE(
        ReportLayout::of(form.printout()).texts().contains(SafetyNetPrintout::noRowsText()));
    EXPECT_EQ(form.csvLines().size(), 2);
}

TEST_F(SafetyNetTest, WindowShowsTheListChartAndOpensTheRequest) {
    SafetyNetForm window(t.dm(), ui);
    ASSERT_TRUE(window.run({.days = 90}));
    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.busy(); }, 60000));
    EXPECT_EQ(window.heading()->text(), QStringLiteral("รายชื่อผู้มีผลผิดปกติที่ยังไม่ได้ติดตาม"));
    EXPECT_EQ(window.list()->view()->model()->rowCount(), 6);
    EXPECT_EQ(window.list()->footerText(), QStringLiteral("รวม 6 คน"));
    EXPECT_FALSE(window.chart()->data().isEmpty());
    window.list()->setCurrentRow(5);
    window.requestButton()->click();
    window.historyButton()->click();
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(openedWith<screens::RequestViewDialog>(ui.shown[0]).trNo, "A-R1");
    EXPECT_EQ(openedWith<screens::ClientHistoryDialog>(ui.shown[1]).idNo, id("A"));

    SafetyNetForm refused(t.dm(), ui);
    EXPECT_FALSE(refused.run({.from = QDate(2025, 12, 31), .to = QDate(2025, 1, 1)}));
}

// HPV tests whose next step is past its day, seen on the same day: each open step a day past
// its day (listed) and on its day (not), a triage smear waiting for its result, a repeat that
// came, two tests of one day, a test without an ID, and a woman listed for her triage smear.
class HpvSafetyNetTest : public SafetyNetTest {
protected:
    HpvSafetyNetTest() {
        test("a", "2026-05-23", day(31), "P16");   // colposcopy due yesterday
        test("b", "2026-05-24", day(30), "P16");   // due today
        test("c", "2026-03-15", day(100), "P18");  // referred since
        insertRow(t.db(), "refer_tran",
                  {{"TR_NO", "F-c"}, {"ID_NO", id("c")}, {"TR_DATE", day(95)}});
        test("d", "2026-05-14", day(40), "PHR", "H2");  // no triage: due ten days ago
        test("e", "2026-05-14", day(40), "PHR");        // its triage smear has no result yet
        linkSmear("e", "S", "2026-06-01", {});
        test("f", "2026-03-29", "2026-04-05", "INV");  // a repeat due 29 June
        test("g", "2026-03-30", "2026-04-06", "INV");  // due 30 June
        test("h", "2026-01-10", "2026-01-17", "INV");  // repeated
        test("h", "2026-02-10", "2026-02-17", "N", "12345", "2");
        test("i", "2025-06-29", "2025-07-06", "PHR");  // a normal triage: a repeat due 29 June
        linkSmear("i", "S", "2025-07-10", "100");
        // An abnormal triage smear past its days: listed once, for the smear.
        test("j", day(130), day(120), "PHR");
        woman("j", "คัดแยกผิดปกติ", {{"R1", day(100), "200", "010"}});
        SqlQuery(t.db(), "UPDATE pap_tran SET HPV_TR_NO = 'j-1' WHERE TR_NO = 'j-R1'").exec();
        test("k", day(67), day(60), "P16", "12345", "1", "");  // no ID: a woman of her own
        // Two tests of one day: the higher number is the latest (negative).
        test("l", "2026-03-01", "2026-03-08", "PHR");
        test("l", "2026-03-01", "2026-03-08", "N", "12345", "2");
        for (const char* who : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "l"})
            hpv::HpvSteps::refreshWoman(t.db(), id(who));
        hpv::HpvSteps::refreshTest(t.db(), "k-1");
    }

    void test(const char* who, const QString& collected, const QString& reported,
              const char* result, const char* unit = "12345", const char* n = "1",
              std::optional<QString> idNo = {}) {
        insertRow(t.db(), "hpv_tran",
                  {{"TR_NO", QString::fromLatin1(who) + "-" + n},
                   {"ID_NO", idNo.value_or(id(who))},
                   {"TITLE_NAME", "นาง"},
                   {"FIRST_NAME", "เอชพีวี"},
                   {"LAST_NAME", QString::fromLatin1(who)},
                   {"HOSPITAL_CODE", unit},
                   {"LAB_CODE", "H2"},
                   {"COLLECT_DATE", collected},
                   {"REPORT_DATE", reported},
                   {"RESULT", result}});
    }
    void linkSmear(const char* who, const char* request, const char* taken, const QVariant& cate) {
        const QString trNo = QString::fromLatin1(who) + "-" + request;
        insertRow(t.db(), "pap_tran",
                  {{"TR_NO", trNo},
                   {"ID_NO", id(who)},
                   {"OBTAIN_DATE", taken},
                   {"HPV_TR_NO", QString::fromLatin1(who) + "-1"}});
        if (!cate.isNull())
            insertRow(t.db(), "pap_lab",
                      {{"TRAN_NO", "L-" + trNo},
                       {"TR_NO", trNo},
                       {"CATE", cate},
                       {"REPORT_DATE", taken}});
    }
};

TEST_F(HpvSafetyNetTest, ListsTheOpenHpvStepsPastTheirDayWithTheSmears) {
    SafetyNetFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(SafetyNetCriteria{}));
    // By the last day each was in time: a smear before a test of the same day.
    EXPECT_EQ(listed(form),
              QStringList({"I", "K", "D", "E", "H", "k", "j", "d", "A", "a", "f", "i"}));
    EXPECT_EQ(form.listCount(), 12);
    EXPECT_EQ(SafetyNetCount::count(t.db()), 12);  // the main menu's count

    const struct {
        int row;
        const char* missing;
        int overdue;
    } steps[] = {
        {5, "ยังไม่ได้ส่งต่อตรวจ Colposcopy หรือรักษา", 30},
        {7, "ยังไม่ได้ตรวจคัดแยกด้วย Pap smear หรือ VIA", 10},
        {9, "ยังไม่ได้ส่งต่อตรวจ Colposcopy หรือรักษา", 1},
        {10, "ผลตรวจไม่ได้ ยังไม่ได้ตรวจ HPV ซ้ำ", 1},
        {11, "เลยกำหนดตรวจ HPV ซ้ำใน 1 ปี", 1},
        {6, "ยังไม่ได้ส่งต่อ รักษา หรือตรวจซ้ำ", 10},  // j's smear
        {8, "ยังไม่ได้ส่งต่อ รักษา หรือตรวจซ้ำ", 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.row);
        EXPECT_EQ(form.row(s.row).text("missing_step"), QString::fromUtf8(s.missing));
        EXPECT_EQ(form.row(s.row).value("days_overdue").toInt(), s.overdue);
    }
    const SearchRow& d = form.row(7);
    EXPECT_EQ(d.text("result_text"), QStringLiteral("HPV: พบ HPV ชนิดอื่น"));
    EXPECT_EQ(d.text("lab_name"), QStringLiteral("รพ.สต.บ้านดอน"));
    EXPECT_EQ(d.value("days_waiting").toInt(), 40);
    EXPECT_EQ(d.text("id_text"), printedIdNo(id("d")));

    // The unit narrows the tests as it does the smears.
    ASSERT_TRUE(form.run(SafetyNetCriteria{90, {}, {}, "H2"}));
    EXPECT_EQ(listed(form), QStringList({"K", "d"}));
    EXPECT_EQ(SafetyNetCount::count(t.db(), {90, {}, {}, "H2"}), 2);

    // A test's row opens the HPV test form on it.
    ASSERT_TRUE(form.run(SafetyNetCriteria{}));
    form.showRequest(9);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(openedWith<screens::HpvTestForm>(ui.shown[0]).trNo, "a-1");
}

// velmora-admin report safety_net: the window's CSV for a scheduled job. The tool reads the
// real clock: K's result, long past any days allowed, is listed whatever the day.
TEST_F(SafetyNetTest, AsCsvWithoutAScreen) {
    QProcess admin;
    admin.start(VELMORA_ADMIN_TOOL, {"report", t.path(), "safety_net", "--days", "30", "--unit",
                                     "H2", "--from", "01/01/2568"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(admin.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ชื่อ-นามสกุล,เลขประจำตัวประชาชน,อายุ,")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("นางผลล่าสุดผิดปกติ K,3-1000-00000-02-0,45,")));
    EXPECT_EQ(lines[2], QStringLiteral("รวม 1 คน,,,,,,,,,,"));

    // Days out of range, or no number at all, are refused with the window's message.
    for (const char* days : {"-3", "สามสิบ"}) {
        SCOPED_TRACE(days);
        admin.start(VELMORA_ADMIN_TOOL,
                    {"report", t.path(), "safety_net", "--days", QString::fromUtf8(days)});
        ASSERT_TRUE(admin.waitForFinished(60000));
        EXPECT_EQ(admin.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(admin.readAllStandardError())
                        .contains(QStringLiteral("จำนวนวันที่ให้ติดตามต้องเป็นตัวเลข 0 ถึง 3650 วัน")));
    }
}

}  // namespace
