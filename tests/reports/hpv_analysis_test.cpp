// The HPV DNA analyses on a fixture counted by hand: eight tests over two months, two on one day,
// two units on the register and one that is not, two laboratories, self-sampled and health
// worker (one without a method), ages at both edges of the bands and outside them (one without an
// age), a pending and an invalid result, and four other-high-risk positives: one whose triage smear
// is abnormal beside a negative VIA, one with a negative VIA beside a smear not yet read, one with
// only a smear not yet read, one never triaged. A smear of a type 16 test is no triage of theirs.
#include "platform/SearchResult.h"
#include "platform/SqlQuery.h"
#include "reports/HpvAnalysis.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QTest>
#include <functional>
#include <tuple>

using namespace velmora;
using namespace velmora::test;

// Thai texts in failure messages as text.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Columns that are always filled are plain C strings, while the report date, method, result and
// age are QVariant so that a default QVariant stores NULL for tests still pending, without a
// method or without an age.
struct StoredTest {
    const char* no;
    const char* collected;
    QVariant reported, method;
    const char* unit;
    const char* lab;
    QVariant result, age;
};

// Each test gets a fresh database, built once in the constructor: the site, four register entries,
// three age bands, eight HPV tests and their triage smears and VIA screenings. All expected lists
// below are counted against exactly these rows.
class HpvReports : public ::testing::Test {
protected:
    HpvReports() {
        // The site has to exist before the rows that refer to it are inserted.
        t.setUpSite();
        // Units and laboratories share the one register table, and H9 is deliberately left out so
        // the reports must fall back to showing its code.
        for (const auto& [code, name] : {std::pair{"H1", "บ้านสวน"}, std::pair{"H2", "บ้านนา"},
                                         std::pair{"L1", "แล็บกลาง"}, std::pair{"L2", "แล็บเขต"}})
            insertRow(t.db(), "id_hospital", {{"CODE", code}, {"NAME", name}});
        // Bands of ten years in place of the shipped target ages.
        SqlQuery(t.db(), "DELETE FROM pap_age WHERE TR_TYPE = 'PAP'").exec();
        // Both ends of a band count as inside it, so 30 and 39 fall in the first band and 60 in
        // the last, while 29 and 61 fall in none.
        for (const auto& [from, to, text] :
             {std::tuple{30, 39, "30-39 ปี"}, std::tuple{40, 49, "40-49 ปี"},
              std::tuple{50, 60, "50-60 ปี"}})
            insertRow(t.db(), "pap_age",
                      {{"TR_TYPE", "PAP"}, {"FROM_AGE", from}, {"TO_AGE", to}, {"AGE_DESC", text}});
        // A default QVariant is written as NULL by the inserts below.
        const QVariant null;
        // The array is in number order, not collection order: T08 was collected on 5 Feb, so every
        // date-ordered list puts it between T04 and T05.
        const StoredTest tests[] = {
            {"T01", "2024-01-10", "2024-01-20", "H", "H1", "L1", "N", 29},
            {"T02", "2024-01-10", "2024-01-20", "H", "H1", "L1", "P16", 30},
            {"T03", "2024-01-31", "2024-02-05", "S", "H2", "L1", "PHR", 39},
            {"T04", "2024-02-01", "2024-02-10", "H", "H2", "L1", "PHR", 40},
            {"T05", "2024-02-15", "2024-02-20", "S", "H1", "L2", "PHR", 60},
            {"T06", "2024-02-29", null, null, "H2", "L1", null, 61},
            {"T07", "2024-02-29", "2024-03-05", "H", "H1", "L1", "INV", null},
            {"T08", "2024-02-05", "2024-02-12", "S", "H9", "L1", "PHR", 45},
        };
        // The first name repeats the test number, which lets the listing's name column be read
        // back as "T05 ใจดี".
        for (const StoredTest& x : tests)
            insertRow(t.db(), "hpv_tran",
                      {{"TR_NO", x.no},
                       {"FIRST_NAME", x.no},
                       {"LAST_NAME", "ใจดี"},
                       {"COLLECT_DATE", x.collected},
                       {"REPORT_DATE", x.reported},
                       {"COLLECT_METHOD", x.method},
                       {"HOSPITAL_CODE", x.unit},
                       {"LAB_CODE", x.lab},
                       {"RESULT", x.result},
                       {"AGE", x.age}});
        // The triage smears (with their results, if read) and VIA screenings.
        const auto smear = [&](const char* no, const char* test, QVariant category) {
            // Each smear points at its HPV test through HPV_TR_NO; that link is what makes it a
            // triage smear.
            insertRow(t.db(), "pap_tran", {{"TR_NO", no}, {"HPV_TR_NO", test}});
            // A smear without a category gets no lab row, which is how an unread smear looks to
            // the reports.
            if (!category.isNull())
                insertRow(t.db(), "pap_lab", {{"TRAN_NO", no}, {"TR_NO", no}, {"CATE", category}});
        };
        // S1 gives T03 a read smear, which together with its VIA makes T03 the abnormal triage
        // case.
        smear("S1", "T03", "200");
        // S2 and S3 leave T04 and T05 with smears that have not been read yet.
        smear("S2", "T04", null);
        smear("S3", "T05", null);
        // S4 hangs off T02, a type 16 test, so the triage report must not count it even though its
        // smear has a result.
        smear("S4", "T02", "300");
        // Only T03 and T04 get a VIA, and T08 gets neither a VIA nor a smear, which makes it the
        // never-triaged positive.
        for (const auto& [no, test, result] :
             {std::tuple{"V1", "T03", "1"}, std::tuple{"V2", "T04", "1"}})
            insertRow(t.db(), "via_tran",
                      {{"TR_NO", no}, {"HPV_TR_NO", test}, {"VIA_RESULT", result}});
    }

    // Only the report name and a title are set, so every criterion starts empty and each case adds
    // just the ones it tests.
    static HpvReportRun run(const char* report) {
        HpvReportRun r;
        r.reportName = QString::fromLatin1(report);
        r.reportTitle = "รายงาน";
        return r;
    }
    // A new analysis is built for each call, so a changed run never reuses an earlier one's
    // criteria.
    HpvAnalysis analysis(const HpvReportRun& r) { return HpvAnalysis(t.dm(), r); }
    // The rows come back in the statement's own order, and the callers compare that order as well
    // as the membership.
    QStringList tests(const SearchStatement& s) {
        SearchResult r;
        r.open(t.db(), s, HpvAnalysis::testFields(), HpvAnalysis::testTexts());
        // fetched() counts only rows already read, so everything is fetched before the loop.
        r.fetchAll();
        QStringList out;
        for (qsizetype i = 0; i < r.fetched(); ++i)
            out << r.row(i).text("TR_NO");
        return out;
    }
    // "value count percent" for each row, percentages as shown (two decimals).
    static QStringList rowsOf(const SummaryTable& table) {
        QStringList out;
        for (const SummaryRow& row : table.rows)
            out << QStringLiteral("%1 %2 %3")
                       .arg(row.value("DES").toString(), row.value("MNUM").toString(),
                            QString::number(row.value("mpercent").toDouble(), 'f', 2));
        return out;
    }

    // The member is constructed before the fixture's constructor body runs, so t is ready to use
    // there.
    TestDb t;
};

TEST_F(HpvReports, EachCriterionNarrowsTheTests) {
    // Each case changes a fresh run, then checks the criteria text and the exact tests, in order,
    // that the listing keeps.
    struct Case {
        const char* name;
        std::function<void(HpvReportRun&)> set;
        QString line;
        QStringList tests;
    };
    // With no criteria the listing orders by collection date, so T01 and T02 (both 10 Jan) and T06
    // and T07 (both 29 Feb) fall back to number order.
    const Case cases[] = {
        {"none: every test by collection date, a tie by number",
         [](HpvReportRun&) {},
         "",
         {"T01", "T02", "T03", "T04", "T08", "T05", "T06", "T07"}},
        {"collection dates, both days whole",
         [](HpvReportRun& r) {
             // Both bounds are inclusive: 10 Jan keeps T01 and T02, and 31 Jan keeps T03.
             r.collectFrom = {2024, 1, 10};
             r.collectTo = {2024, 1, 31};
         },
         "วันที่เก็บตัวอย่าง ตั้งแต่วันที่ 10 ม.ค. 2567 ถึงวันที่ 31 ม.ค. 2567  ",
         {"T01", "T02", "T03"}},
        {"collected from a day on",
         [](HpvReportRun& r) {
             // Only an opening bound yields a criteria line without "ถึงวันที่".
             r.collectFrom = {2024, 2, 29};
         },
         "วันที่เก็บตัวอย่าง ตั้งแต่วันที่ 29 ก.พ. 2567  ",
         {"T06", "T07"}},
        {"collected up to a day",
         [](HpvReportRun& r) {
             r.collectTo = {2024, 1, 10};
         },
         "วันที่เก็บตัวอย่าง ถึงวันที่ 10 ม.ค. 2567  ",
         {"T01", "T02"}},
        // A test without a report date is in no range of them.
        {"report dates",
         [](HpvReportRun& r) {
             // The edges count here too: T03 was reported on 5 Feb and T08 on 12 Feb, while T06
             // has no report date and matches no range.
             r.reportFrom = {2024, 2, 5};
             r.reportTo = {2024, 2, 12};
         },
         "วันที่รายงานผล ตั้งแต่วันที่ 05 ก.พ. 2567 ถึงวันที่ 12 ก.พ. 2567  ",
         {"T03", "T04", "T08"}},
        {"the collecting unit",
         [](HpvReportRun& r) { r.unit = "H1"; },
         "หน่วยบริการ บ้านสวน  ",
         {"T01", "T02", "T05", "T07"}},
        {"a unit not on the register, by its code",
         [](HpvReportRun& r) { r.unit = "H9"; },
         "หน่วยบริการ H9  ",
         {"T08"}},
        {"the laboratory", [](HpvReportRun& r) { r.lab = "L2"; }, "ห้องปฏิบัติการ แล็บเขต  ", {"T05"}},
        {"self-sampled",
         [](HpvReportRun& r) { r.method = HpvMethod::SelfSampled; },
         "วิธีเก็บตัวอย่าง เก็บตัวอย่างด้วยตนเอง  ",
         {"T03", "T08", "T05"}},
        // No method recorded: a health worker took it.
        {"by a health worker",
         [](HpvReportRun& r) { r.method = HpvMethod::HealthWorker; },
         "วิธีเก็บตัวอย่าง เจ้าหน้าที่เก็บตัวอย่าง  ",
         {"T01", "T02", "T04", "T06", "T07"}},
        {"all at once",
         [](HpvReportRun& r) {
             // In February at H1, T05 is excluded because it was self-sampled, which leaves T07;
             // T06 was collected at H2.
             r.collectFrom = {2024, 2, 1};
             r.collectTo = {2024, 2, 29};
             r.unit = "H1";
             r.method = HpvMethod::HealthWorker;
         },
         "วันที่เก็บตัวอย่าง ตั้งแต่วันที่ 01 ก.พ. 2567 ถึงวันที่ 29 ก.พ. 2567  หน่วยบริการ บ้านสวน  "
         "วิธีเก็บตัวอย่าง เจ้าหน้าที่เก็บตัวอย่าง  ",
         {"T07"}},
        {"a code with a quote is a value like any other",
         [](HpvReportRun& r) { r.lab = "x' OR '1'='1"; },
         "ห้องปฏิบัติการ x' OR '1'='1  ",
         {}},
    };
    // Each case is checked both as a listing and as a count report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HpvReportRun r = run("hpv_list1");
        c.set(r);
        const HpvAnalysis a = analysis(r);
        // Each criterion contributes its label, its value and two trailing spaces, and no criteria
        // give an empty line.
        EXPECT_EQ(a.criteriaLine(), c.line);
        EXPECT_EQ(a.testCount(), c.tests.size());
        EXPECT_EQ(tests(a.testList()), c.tests);
        // The count reports count the same tests.
        r.reportName = "hpv_list5";
        EXPECT_EQ(analysis(r).counts().totalCount, c.tests.size());
    }
}

// For each count report, the rows and percentages are checked, along with the drill-down of every
// row, its agreement with the row count, and the rows' sum against the total.
TEST_F(HpvReports, EachCountReportAndTheTestsBehindItsRows) {
    struct Case {
        const char* report;
        QStringList rows;
        QVector<QStringList> tests;  // the drill-down of each row
    };
    // Percentages are shares of all eight tests, so four other-high-risk positives give 50.00, and
    // the empty HPV 18 row stays with an empty drill-down.
    const Case cases[] = {
        // Every result, those without tests too; no result yet last.
        {"hpv_list2",
         {"ไม่พบเชื้อ HPV ชนิดความเสี่ยงสูง 1 12.50", "พบเชื้อ HPV 16 1 12.50", "พบเชื้อ HPV 18 0 0.00",
          "พบเชื้อ HPV ชนิดความเสี่ยงสูงอื่น (ไม่ใช่ 16/18) 4 50.00", "ตรวจไม่ได้ / DNA ไม่เพียงพอ 1 12.50",
          "รอผลตรวจ 1 12.50"},
         {{"T01"}, {"T02"}, {}, {"T03", "T04", "T08", "T05"}, {"T07"}, {"T06"}}},
        // Both edges of a band are in it; 29 and 61 are in none; no age last.
        {"hpv_list3",
         {"30-39 ปี 2 25.00", "40-49 ปี 2 25.00", "50-60 ปี 1 12.50", "อายุนอกกลุ่มเป้าหมาย 2 25.00",
          "ไม่ระบุอายุ 1 12.50"},
         {{"T02", "T03"}, {"T04", "T08"}, {"T05"}, {"T01", "T06"}, {"T07"}}},
        // By name; a code the register does not hold by itself.
        {"hpv_list4",
         {"บ้านนา 3 37.50", "บ้านสวน 4 50.00", "H9 1 12.50"},
         {{"T03", "T04", "T06"}, {"T01", "T02", "T05", "T07"}, {"T08"}}},
        {"hpv_list5",
         {"เก็บตัวอย่างด้วยตนเอง 3 37.50", "เจ้าหน้าที่เก็บตัวอย่าง 5 62.50"},
         {{"T03", "T08", "T05"}, {"T01", "T02", "T04", "T06", "T07"}}},
        // The other-high-risk positives only, shares of them: the worst finding decides.
        {"hpv_list6",
         {"ผลการตรวจคัดแยกผิดปกติ 1 25.00", "ผลการตรวจคัดแยกปกติ 1 25.00", "รอผลการตรวจคัดแยก 1 25.00",
          "ยังไม่ได้รับการตรวจคัดแยก 1 25.00"},
         {{"T03"}, {"T04"}, {"T05"}, {"T08"}}},
        {"hpv_list7",
         {"มกราคม 2567 3 37.50", "กุมภาพันธ์ 2567 5 62.50"},
         {{"T01", "T02", "T03"}, {"T04", "T08", "T05", "T06", "T07"}}},
    };
    // The rows are printed and then each row's drill-down is compared with the expected tests in
    // the same position.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const HpvAnalysis a = analysis(run(c.report));
        const SummaryTable table = a.counts();
        EXPECT_EQ(rowsOf(table), c.rows);
        // A hard stop is needed here, since c.tests is indexed by row below.
        ASSERT_EQ(table.rows.size(), c.tests.size());
        qint64 sum = 0;
        for (int r = 0; r < table.rows.size(); ++r) {
            // testsOf builds the statement for one row's tests, the same drill-down the form
            // shows.
            const QStringList behind = tests(a.testsOf(table.rows[r]));
            EXPECT_EQ(behind, c.tests[r]) << "row " << r;
            // The drill-down has to hold exactly as many tests as the row's MNUM claims.
            EXPECT_EQ(behind.size(), table.rows[r].value("MNUM").toLongLong()) << "row " << r;
            sum += behind.size();
        }
        // Each test falls in exactly one row, so the drill-downs together must add up to the
        // table's total.
        EXPECT_EQ(table.totalCount, sum);
    }
}

// Ordering by MNUM sorts the units by count, ascending, 1, 3, 4, instead of by name.
TEST_F(HpvReports, CountsByCountAndTheCharts) {
    HpvReportRun r = run("hpv_list4");
    r.orderField = "MNUM";
    EXPECT_EQ(rowsOf(analysis(r).counts()),
              (QStringList{"H9 1 12.50", "บ้านนา 3 37.50", "บ้านสวน 4 50.00"}));

    // A pie of the results leaves out those without tests; the bands keep theirs as bars.
    const HpvAnalysis results = analysis(run("hpv_list2"));
    // The results pie drops the zero HPV 18 row, so six table rows become five slices.
    const ChartData pie = results.chart(results.counts());
    EXPECT_EQ(pie.kind, ChartData::Kind::Pie);
    EXPECT_EQ(pie.values, (QVector<double>{1, 1, 4, 1, 1}));
    EXPECT_FALSE(pie.labels.contains("พบเชื้อ HPV 18"));
    // Restricted to January, the bands hold T02 and T03 in the first, none in the next two, and
    // T01 in the last bar, labelled "อื่น ๆ"; the empty bands still appear as zero bars.
    r = run("hpv_list3");
    r.collectTo = {2024, 1, 31};
    const HpvAnalysis ages = analysis(r);
    const ChartData bars = ages.chart(ages.counts());
    EXPECT_EQ(bars.kind, ChartData::Kind::Bar);
    EXPECT_EQ(bars.labels, (QStringList{"30-39 ปี", "40-49 ปี", "50-60 ปี", "อื่น ๆ"}));
    EXPECT_EQ(bars.values, (QVector<double>{2, 0, 0, 1}));
    const HpvAnalysis months = analysis(run("hpv_list7"));
    // Month labels on the chart use the short month and two-digit year, unlike the long forms in
    // the table.
    EXPECT_EQ(months.chart(months.counts()).labels, (QStringList{"ม.ค. 67", "ก.พ. 67"}));
    // An empty table gives an empty chart.
    EXPECT_TRUE(analysis(run("hpv_list1")).chart({}).isEmpty());
}

// With no tests in range, the four triage rows are still there, but each percentage is left null
// instead of being computed over a zero total.
TEST_F(HpvReports, WithoutTestsEveryShareIsNone) {
    HpvReportRun r = run("hpv_list6");
    r.collectFrom = {2020, 1, 1};
    r.collectTo = {2020, 12, 31};
    const SummaryTable t = analysis(r).counts();
    EXPECT_EQ(t.totalCount, 0);
    ASSERT_EQ(t.rows.size(), 4);
    for (const SummaryRow& row : t.rows)
        EXPECT_TRUE(row.value("mpercent").isNull());
}

}  // namespace

#include "frozenclock.h"
#include "golden.h"
#include "platform/ui/ReportLayout.h"
#include "records/Screens.h"
#include "reports/HpvAnalysisFormLogic.h"
#include "scriptedinteraction.h"

namespace {

// The form logic is exercised without a window: a report it lacks, the listing, its sorting,
// opening a test, a count report, its drill-down and printing that drill-down.
TEST_F(HpvReports, TheFormListsSummarisesGoesDownAndOpensATest) {
    ScriptedInteraction ui;
    HpvAnalysisFormLogic form(t.dm(), ui);
    // A name outside the known reports is refused, and the user is told.
    EXPECT_FALSE(form.runReport(run("hpv_list8")));
    EXPECT_EQ(ui.last().text, "รายงานนี้ยังไม่มีในโปรแกรมรุ่นนี้");

    ASSERT_TRUE(form.runReport(run("hpv_list1")));
    EXPECT_TRUE(form.isList());
    EXPECT_EQ(form.footers().value("TR_NO"), "8");
    // In date order rows 0 to 2 are T01, T02 and T03, so row 2 is T03, shown with its unit's name
    // and an empty next step.
    EXPECT_EQ(form.row(2).text("TR_NO"), "T03");
    EXPECT_EQ(form.row(2).text("unit_name"), "บ้านนา");
    EXPECT_EQ(form.row(2).text("method_name"), "เก็บตัวอย่างด้วยตนเอง");
    EXPECT_EQ(form.row(2).text("step_name"), "");
    // Row 4 is T08, whose unit is missing from the register, so its code is shown.
    EXPECT_EQ(form.row(4).text("unit_name"), "H9");
    EXPECT_TRUE(HpvAnalysis::isPositive(form.row(2)));
    EXPECT_FALSE(HpvAnalysis::isPositive(form.row(0)));
    // By unit, then by number.
    ASSERT_TRUE(form.sortByField("unit_name"));
    EXPECT_EQ(form.row(3).text("TR_NO"), "T07");
    EXPECT_EQ(form.row(4).text("TR_NO"), "T03");
    // A field that is not a column of the list cannot be sorted on.
    EXPECT_FALSE(form.sortByField("ID_NO"));

    // A test of the list opens in the HPV test form.
    form.openTest(form.row(4).text("TR_NO"));
    // The test number taken from the list is what the HPV test form receives.
    EXPECT_EQ(openedWith<screens::HpvTestForm>(ui.last()).trNo, "T03");

    HpvReportRun r = run("hpv_list6");
    r.reportTitle = "รายงานผลการตรวจคัดแยก";
    ASSERT_TRUE(form.runReport(r));
    QStringList titles;
    for (const SummaryColumn& c : form.summaryColumns())
        titles << c.title;
    // The count column's title names what hpv_list6 counts, the other-high-risk positives, rather
    // than all tests.
    EXPECT_EQ(titles, (QStringList{"ผลการตรวจคัดแยก", "จำนวนผลพบเชื้อความเสี่ยงสูงอื่น", "ร้อยละ"}));
    EXPECT_EQ(form.footers().value("MNUM"), "4");
    EXPECT_EQ(form.footers().value("mpercent"), "100.00");
    // Row 1 is the normal triage row, whose only test is T04.
    ASSERT_TRUE(form.showTestsOf(1));
    form.drillDown().fetchAll();
    ASSERT_EQ(form.drillDown().fetched(), 1);
    // The drill-down title joins the first column's title and the chosen row's text with " : ".
    EXPECT_EQ(form.drillDownTitle(), "ผลการตรวจคัดแยก : ผลการตรวจคัดแยกปกติ");
    // Printing with true prints the drilled level, and its last three texts are the total line
    // "รวม 1 ราย".
    form.print(true);
    ASSERT_EQ(ui.reports.size(), 1);
    const QStringList drilled = ReportLayout::of(ui.reports.last()).texts();
    EXPECT_TRUE(drilled.contains("ผลการตรวจคัดแยก : ผลการตรวจคัดแยกปกติ"));
    EXPECT_TRUE(drilled.contains("T04"));
    EXPECT_FALSE(drilled.contains("T03"));
    EXPECT_EQ(drilled.mid(drilled.size() - 3), (QStringList{"รวม", "1", "ราย"}));
    ASSERT_TRUE(form.sortByField("DES"));
    // Re-sorting the summary leaves the drilled row at -1, since a row index no longer points at
    // the same row.
    EXPECT_EQ(form.drilledRow(), -1);  // the new order drops the level
}

TEST_F(HpvReports, PrintedCountReport) {
    // The frozen clock keeps the printed date and time stable for the golden text.
    const FrozenClock clock(QDate(2024, 4, 2), QTime(9, 30));
    ScriptedInteraction ui;
    HpvAnalysisFormLogic form(t.dm(), ui);
    HpvReportRun r = run("hpv_list2");
    r.reportTitle = "รายงานผลการตรวจหาเชื้อ HPV DNA แยกตามผลการตรวจ";
    r.method = HpvMethod::SelfSampled;
    ASSERT_TRUE(form.runReport(r));
    const Report report = form.printout(false);
    ASSERT_EQ(report.summary.charts.size(), 1);
    // The self-sampled tests T03, T05 and T08 are all other-high-risk positives, so zero rows are
    // dropped and the pie has one slice of 3.
    EXPECT_EQ(report.summary.charts[0].data.values, (QVector<double>{3}));
    expectGolden(ReportLayout::of(report).texts(), "hpv_analysis_result.txt");
}

TEST_F(HpvReports, TheCsvOfTheListAndOfACount) {
    ScriptedInteraction ui;
    HpvAnalysisFormLogic form(t.dm(), ui);
    HpvReportRun r = run("hpv_list1");
    r.lab = "L2";
    // Only T05 was tested at L2, so the CSV is a header, one row and a total line.
    ASSERT_TRUE(form.runReport(r));
    // Names are first and last name joined, dates are printed in Buddhist-era form, and the total
    // line is padded with blanks to the header's ten columns.
    EXPECT_EQ(form.csvLines(),
              (QVector<QStringList>{
                  {"วันที่เก็บตัวอย่าง", "เลขที่การตรวจ", "ชื่อ-นามสกุล", "อายุ", "หน่วยบริการ", "วิธีเก็บตัวอย่าง",
                   "ห้องปฏิบัติการ", "วันที่รายงานผล", "ผลการตรวจ", "ขั้นตอนต่อไป"},
                  {"15 ก.พ. 2567", "T05", "T05 ใจดี", "60", "บ้านสวน", "เก็บตัวอย่างด้วยตนเอง", "แล็บเขต",
                   "20 ก.พ. 2567", "พบเชื้อ HPV ชนิดความเสี่ยงสูงอื่น (ไม่ใช่ 16/18)", ""},
                  {"รวม", "1", "", "", "", "", "", "", "", ""}}));
    ASSERT_TRUE(form.runReport(run("hpv_list7")));
    // A count report's CSV ends with a total line showing the full count and 100.00.
    EXPECT_EQ(form.csvLines(), (QVector<QStringList>{{"เดือน", "จำนวนการตรวจ", "ร้อยละ"},
                                                     {"มกราคม 2567", "3", "37.50"},
                                                     {"กุมภาพันธ์ 2567", "5", "62.50"},
                                                     {"รวม", "8", "100.00"}}));
}

}  // namespace

#include "platform/ui/LazyRowGrid.h"
#include "reports/Screens.h"
#include "reports/ui/HpvAnalysisForm.h"

#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>

namespace {

// The grid's texts, row by row, the thousands separators taken out as CSV writes numbers.
QVector<QStringList> gridTexts(QAbstractItemModel* m) {
    // The header titles come first, so the output lines up with the CSV, whose first line is also
    // its header.
    QVector<QStringList> out;
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal).toString();
    out << titles;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->index(r, c).data().toString().remove(',');
        out << row;
    }
    return out;
}

TEST_F(HpvReports, TheWindowShowsTheReportAndItsCsvMatches) {
    ScriptedInteraction ui;
    HpvAnalysisForm form(t.dm(), ui);
    EXPECT_EQ(form.windowTitle(), "วิเคราะห์ข้อมูล/รายงานผลการตรวจหาเชื้อ HPV DNA");
    HpvReportRun r = run("hpv_list3");
    r.reportTitle = "รายงานผู้รับการตรวจหาเชื้อ HPV DNA แยกตามกลุ่มอายุ";
    ASSERT_TRUE(form.run(r));
    form.show();
    // Running is asynchronous, so the test waits up to a minute for the form to stop being busy.
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, 60000));
    EXPECT_EQ(form.heading()->text(), r.reportTitle);
    // A count report shows only the summary grid and hides the list.
    EXPECT_FALSE(form.list()->isVisible());
    QTableWidget* s = form.summary();
    ASSERT_EQ(s->rowCount(), 6);  // five rows and the footer
    // The summary grid includes its footer row, so it must match the CSV line for line, total
    // included.
    EXPECT_EQ(gridTexts(s->model()), form.logic().csvLines());
    // Row 3 is the row outside the bands, which holds T01 and T06.
    s->setCurrentCell(3, 0);  // outside the bands
    EXPECT_EQ(form.drillDown()->view()->model()->rowCount(), 2);
    // A test of the drill-down opens in the test form.
    emit form.drillDown()->rowChosen(1);
    EXPECT_EQ(openedWith<screens::HpvTestForm>(ui.last()).trNo, "T06");

    // The list: positive results in red; the grid and the CSV the same rows.
    ASSERT_TRUE(form.run(run("hpv_list1")));
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, 60000));  // the count
    EXPECT_TRUE(form.list()->isVisible());
    QAbstractItemModel* m = form.list()->view()->model();
    ASSERT_EQ(m->rowCount(), 8);
    EXPECT_EQ(form.list()->footerText(), "8");
    QVector<QStringList> csv = form.logic().csvLines();
    // The list shows its total in a separate footer, so the CSV's total line is removed before the
    // comparison.
    csv.removeLast();
    EXPECT_EQ(gridTexts(m), csv);
    // Column 8 is the result, and a row is red exactly when its result starts with "พบเชื้อ"
    // (found), neither more nor fewer.
    for (int row = 0; row < m->rowCount(); ++row)
        EXPECT_EQ(m->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color() == Qt::red,
                  m->index(row, 8).data().toString().startsWith("พบเชื้อ"));
    emit form.list()->rowChosen(0);
    EXPECT_EQ(openedWith<screens::HpvTestForm>(ui.last()).trNo, "T01");
}

// What the report selector hands to "HpvAnalysisForm".
TEST(HpvReportArgs, TheSelectorsArgumentsMakeTheRun) {
    // Dates that are not given stay invalid, and the method letter becomes the enum.
    const HpvReportRun run = hpvReportRunOf({.report = "hpv_list6",
                                             .title = "คัดแยก",
                                             .collectFrom = QDate(2024, 1, 1),
                                             .reportTo = QDate(2024, 3, 31),
                                             .unit = "H1",
                                             .lab = "L1",
                                             .method = "S"});
    EXPECT_EQ(run.reportName, "hpv_list6");
    EXPECT_EQ(run.collectFrom, QDate(2024, 1, 1));
    EXPECT_FALSE(run.collectTo.isValid());
    EXPECT_FALSE(run.reportFrom.isValid());
    EXPECT_EQ(run.reportTo, QDate(2024, 3, 31));
    EXPECT_EQ(run.unit, "H1");
    EXPECT_EQ(run.lab, "L1");
    EXPECT_EQ(run.method, HpvMethod::SelfSampled);
    // "H" maps to health worker, and giving no method means all methods.
    EXPECT_EQ(hpvReportRunOf({.method = "H"}).method, HpvMethod::HealthWorker);
    EXPECT_EQ(hpvReportRunOf({}).method, HpvMethod::All);
}

// velmora-admin report: an HPV analysis as the form's CSV, for a scheduled job.
TEST_F(HpvReports, AsCsvWithoutAScreen) {
    // The tool runs with the report command and the database path, stderr is shown only if the
    // exit code differs, and stdout comes back as non-empty lines.
    const auto admin = [&](const QStringList& args, int exitCode) {
        QProcess p;
        p.start(VELMORA_ADMIN_TOOL, QStringList{"report", t.path()} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), exitCode) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    };
    // Dates are given as day/month/Buddhist year: collected from 1 Feb 2024 and reported by 12 Feb
    // leaves T04 (health worker) and T08 (self-sampled), since T05 and T07 were reported later and
    // T06 never was.
    EXPECT_EQ(admin({"hpv_list5", "--from", "01/02/2567", "--report-to", "12/02/2567"}, 0),
              (QStringList{"วิธีเก็บตัวอย่าง,จำนวนการตรวจ,ร้อยละ", "เก็บตัวอย่างด้วยตนเอง,1,50.00",
                           "เจ้าหน้าที่เก็บตัวอย่าง,1,50.00", "รวม,2,100.00"}));
    // The only self-sampled L1 test collected by 31 Jan is T03 at บ้านนา, and this unit report
    // lists no unit without tests.
    EXPECT_EQ(admin({"hpv_list4", "--method", "S", "--lab", "L1", "--to", "31/01/2567"}, 0),
              (QStringList{"หน่วยบริการ,จำนวนการตรวจ,ร้อยละ", "บ้านนา,1,100.00", "รวม,1,100.00"}));
    // Among H1's tests only T05 is an other-high-risk positive, reported on 20 Feb, and unlike the
    // unit report all four triage rows appear, even at zero.
    EXPECT_EQ(
        admin({"hpv_list6", "--unit", "H1", "--report-from", "01/01/2567"}, 0),
        (QStringList{"ผลการตรวจคัดแยก,จำนวนผลพบเชื้อความเสี่ยงสูงอื่น,ร้อยละ", "ผลการตรวจคัดแยกผิดปกติ,0,0.00",
                     "ผลการตรวจคัดแยกปกติ,0,0.00", "รอผลการตรวจคัดแยก,1,100.00",
                     "ยังไม่ได้รับการตรวจคัดแยก,0,0.00", "รวม,1,100.00"}));
    // An unknown method letter makes the tool exit with 2 and write nothing to stdout.
    EXPECT_TRUE(admin({"hpv_list2", "--method", "X"}, 2).isEmpty());
    // The 31st of February is not a date, so it is rejected the same way.
    EXPECT_TRUE(admin({"hpv_list2", "--report-from", "31/02/2567"}, 2).isEmpty());
}

}  // namespace
