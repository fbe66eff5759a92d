// The VIA analyses on a fixture counted by hand: six screenings over four months, two providers
// on the list, one provider since taken off it (whose code is also a title code), two without a
// provider (one empty, one NULL), codes missing from their lists, referrals and Pap smears.
#include "platform/SearchResult.h"
#include "platform/SqlQuery.h"
#include "reports/ReportCsv.h"
#include "reports/ViaAnalysis.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

// Thai texts in failure messages as text.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// One screening to insert: number and date as text, every other column as a QVariant so a row can
// carry a value, an empty string or NULL for the same field.
struct Screening {
    const char* no;
    const char* date;
    QVariant perform;
    QVariant pv, cancer, scj, via, cryo, referTo;
    QVariant reasonA, reasonB, otherGyn, otherNonGyn, papDate, status;
};

// The fixture shared by every test: a fresh site database holding one hospital, two listed
// providers and the six screenings, plus helpers that build a run, open a statement and flatten a
// summary table into comparable text.
class ViaReports : public ::testing::Test {
protected:
    // The row-by-row counts in each test's expectations come from this data, so any change here
    // must be retraced through all of them.
    ViaReports() {
        t.setUpSite();
        insertRow(t.db(), "id_hospital", {{"CODE", "H1"}, {"TITLE", "รพ.สต."}, {"NAME", "บ้านสวน"}});
        // P1 and P2 go into the PER_CODE list; "01", used by V6, is not added here, so V6's
        // provider is the one missing from this list.
        for (const auto& [code, desc] : {std::pair{"P1", "สมหญิง"}, std::pair{"P2", "กมลา"}})
            insertRow(t.db(), "id_setup",
                      {{"ID_TYPE", "PER_CODE"}, {"ID_CODE", code}, {"ID_DESC", desc}});
        // A default QVariant is written as NULL, which keeps NULL apart from "" (V4 has an empty
        // provider and PV, V5 has NULL ones).
        const QVariant null;
        // Dates span 2023-12-31 to 2024-03-10, so a January range picks V1 and V2 only, with V2 on
        // the range's last day; V3 has an empty Pap date and V5 a status of "", both counted as
        // not given.
        const Screening rows[] = {
            {"V1", "2024-01-01", "P1", "1", "1", "1", "1", null, null, null, null, null, null,
             "2024-01-01", "1"},
            {"V2", "2024-01-31", "P1", "2", "2", "2", "2", "2", "H1", "1", "1", null, null, null,
             "2"},
            {"V3", "2024-02-01", "P2", "1", "1", "1", "2", "3", "H1", "2", null, "ปวดท้อง", null, "",
             "1"},
            {"V4", "2024-02-15", "", "", "1", "1", "1", null, "H9", null, "2", null, null, null,
             "1"},
            {"V5", "2024-03-10", null, null, "1", "2", "9", "1", null, null, null, null, "เบาหวาน",
             "2024-03-11", ""},
            {"V6", "2023-12-31", "01", "1", "1", "1", "1", null, "H2", null, null, null, null, null,
             "1"},
        };
        // Only V6 carries a saved provider name, and only H9, which is absent from id_hospital,
        // carries a saved hospital name; VIA_SUM is "3" exactly when the VIA result is "2".
        for (const Screening& s : rows)
            insertRow(t.db(), "via_tran",
                      {{"TR_NO", s.no},
                       {"VIA_NO", QStringLiteral("A-%1").arg(s.no)},
                       {"TR_DATE", s.date},
                       {"FIRST_NAME", s.no},
                       {"AGE", 40},
                       {"PERFORM_CODE", s.perform},
                       {"PERFORM_NAME", QString::fromLatin1(s.no) == "V6" ? "สมศรี" : ""},
                       {"PV_RESULT", s.pv},
                       {"DBT_CANCER", s.cancer},
                       {"SCJ_SEEN", s.scj},
                       {"VIA_RESULT", s.via},
                       {"CRYO_STATE", s.cryo},
                       {"REFER_TO_HOS", s.referTo},
                       {"REFER_TO_HOS_NAME",
                        s.referTo.toString() == "H9" ? QVariant("คลินิกเอกชน") : QVariant()},
                       {"REFER_REASON_A", s.reasonA},
                       {"REFER_REASON_B", s.reasonB},
                       {"REFER_OTH_GYN", s.otherGyn},
                       {"REFER_OTH_NON_GYN", s.otherNonGyn},
                       {"PAP_DATE", s.papDate},
                       {"VIA_STATUS", s.status},
                       {"VIA_SUM", s.via.toString() == "2" ? "3" : "1"}});
        // Reloaded once every row is in, so lookups made by the analyses see the providers
        // inserted above.
        t.dm().codes().reload();
    }

    // Leaving from invalid means all dates, whatever to holds; an empty provider means no provider
    // condition.
    static ViaReportRun run(const char* report, QDate from = {}, QDate to = {},
                            const char* provider = "") {
        ViaReportRun r;
        r.reportName = QString::fromLatin1(report);
        r.reportTitle = "รายงาน";
        r.allDates = !from.isValid();
        r.dateFrom = from;
        r.dateTo = to;
        r.provider = QString::fromLatin1(provider);
        return r;
    }
    ViaAnalysis analysis(const ViaReportRun& r) { return ViaAnalysis(t.dm(), r); }
    // Opens the statement on the test database, fetches every row and returns the TR_NO values in
    // the order the statement yields them.
    QStringList screenings(const SearchStatement& s) {
        SearchResult r;
        r.open(t.db(), s);
        r.fetchAll();
        QStringList out;
        for (qsizetype i = 0; i < r.fetched(); ++i)
            out << r.row(i).text("TR_NO");
        return out;
    }
    // "value count percent" for each row, percentages as shown (two decimals).
    static QStringList rowsOf(const SummaryTable& table) {
        // For example, a row with DES "ผลลบ", MNUM 3 and mpercent 50 becomes "ผลลบ 3 50.00".
        QStringList out;
        for (const SummaryRow& row : table.rows)
            out << QStringLiteral("%1 %2 %3")
                       .arg(row.value("DES").toString(), row.value("MNUM").toString(),
                            QString::number(row.value("mpercent").toDouble(), 'f', 2));
        return out;
    }

    TestDb t;
};

// Each case checks three things together: the printed criteria line with its trailing spaces, the
// count and the listed screenings, so the heading and the query cannot drift apart.
TEST_F(ViaReports, TheCriteriaLineAndTheCondition) {
    struct Case {
        ViaReportRun run;
        QString line;
        QStringList screenings;
    };
    // Dates show in the Buddhist era (2024 becomes 2567); from 2024-01-01 to 2024-02-29 with P1
    // leaves V1 and V2, because V3 in February belongs to P2.
    const Case cases[] = {
        {run("via_list1"), "", {"V6", "V1", "V2", "V3", "V4", "V5"}},
        // The last day is included whole.
        {run("via_list1", {2024, 1, 1}, {2024, 1, 31}),
         "วันที่ให้บริการ ตั้งแต่วันที่ 01 ม.ค. 2567 ถึงวันที่ 31 ม.ค. 2567  ",
         {"V1", "V2"}},
        {run("via_list1", {2024, 1, 31}, {2024, 1, 31}),
         "วันที่ให้บริการ ตั้งแต่วันที่ 31 ม.ค. 2567 ถึงวันที่ 31 ม.ค. 2567  ",
         {"V2"}},
        {run("via_list1", {2024, 1, 1}, {2024, 2, 29}, "P1"),
         "วันที่ให้บริการ ตั้งแต่วันที่ 01 ม.ค. 2567 ถึงวันที่ 29 ก.พ. 2567  ผู้ให้บริการ สมหญิง   ",
         {"V1", "V2"}},
        // A provider no longer on the list is named by its code.
        {run("via_list1", {}, {}, "01"), "ผู้ให้บริการ 01   ", {"V6"}},
        // A code with a quote is a value like any other.
        {run("via_list1", {}, {}, "x' OR '1'='1"), "ผู้ให้บริการ x' OR '1'='1   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        ViaAnalysis a = analysis(c.run);
        // Fixes the list to date order so the expected lists can be written V6 first.
        a.run().orderField = "TR_DATE";
        EXPECT_EQ(a.criteriaLine(), c.line);
        // The count is checked apart from the list, so a count query that differs from the list
        // query shows up.
        EXPECT_EQ(a.screeningCount(), c.screenings.size());
        EXPECT_EQ(screenings(a.screeningList()), c.screenings);
    }
}

// Percentages are out of six: 1 gives 16.67, 2 gives 33.33, 3 gives 50.00.
TEST_F(ViaReports, EachCountReportAddsUpToTheScreenings) {
    struct Case {
        const char* report;
        QStringList rows;
    };
    // For via_pv, "1" is V1, V3 and V6, "2" is V2, and V4 ("") with V5 (NULL) make the single last
    // row; for via_result, V5's "9" has no entry in its list and shows as 9.
    const Case cases[] = {
        // Empty and NULL codes make one row, last; a code missing from its list shows its code.
        {"via_pv", {"ปกติ 3 50.00", "ผิดปกติ 1 16.67", "ไม่ระบุ 2 33.33"}},
        {"via_cancer", {"ไม่สงสัย 5 83.33", "สงสัยมะเร็ง 1 16.67"}},
        {"via_scj", {"เห็นหมด 4 66.67", "เห็นไม่หมด 2 33.33"}},
        {"via_result", {"ผลลบ 3 50.00", "ผลบวก 2 33.33", "9 1 16.67"}},
        {"via_cryo",
         {"ผู้รับบริการปฏิเสธการจี้เย็น 1 16.67", "จี้เย็นทันที 1 16.67", "เลื่อนนัดจี้เย็น 1 16.67",
          "ไม่ระบุ 3 50.00"}},
        // The register's name; else the name saved with the screening; else the code.
        {"via_refer_hos", {"คลินิกเอกชน 1 16.67", "บ้านสวน 2 33.33", "H2 1 16.67", "ไม่ระบุ 2 33.33"}},
        {"via_pap", {"ส่งทำ Pap smear 2 33.33", "ไม่ได้ส่งทำ Pap smear 4 66.67"}},
        {"via_month",
         {"ธันวาคม 2566 1 16.67", "มกราคม 2567 2 33.33", "กุมภาพันธ์ 2567 2 33.33",
          "มีนาคม 2567 1 16.67"}},
        {"via_status", {"รายใหม่ 4 66.67", "รายเก่า 1 16.67", "ไม่ระบุ 1 16.67"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const SummaryTable t = analysis(run(c.report)).counts();
        EXPECT_EQ(rowsOf(t), c.rows);
        // totalCount is the number of screenings in the criteria, not the sum of the rows.
        EXPECT_EQ(t.totalCount, 6);
        // sumA is the sum of the rows, which equals the screenings only when no screening falls in
        // two rows or none.
        EXPECT_EQ(t.sumA, 6);  // every screening in exactly one row
    }
}

TEST_F(ViaReports, EveryRowDrillsDownToItsScreenings) {
    // For each report, the screenings of each row in the row order: together they are every
    // screening once.
    struct Case {
        const char* report;
        QVector<QStringList> rows;
    };
    // Within a row the screenings come in date order, which is why V6 from 2023 leads each row it
    // is in.
    const Case cases[] = {
        {"via_pv", {{"V6", "V1", "V3"}, {"V2"}, {"V4", "V5"}}},
        {"via_result", {{"V6", "V1", "V4"}, {"V2", "V3"}, {"V5"}}},
        {"via_cryo", {{"V5"}, {"V2"}, {"V3"}, {"V6", "V1", "V4"}}},
        {"via_refer_hos", {{"V4"}, {"V2", "V3"}, {"V6"}, {"V1", "V5"}}},
        {"via_pap", {{"V1", "V5"}, {"V6", "V2", "V3", "V4"}}},
        {"via_month", {{"V6"}, {"V1", "V2"}, {"V3", "V4"}, {"V5"}}},
        {"via_status", {{"V6", "V1", "V3", "V4"}, {"V2"}, {"V5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // The same analysis object serves both the counts and the drill-down, so each row's query
        // uses the same criteria as the table.
        const ViaAnalysis a = analysis(run(c.report));
        const SummaryTable t = a.counts();
        ASSERT_EQ(t.rows.size(), c.rows.size());
        for (int r = 0; r < t.rows.size(); ++r)
            EXPECT_EQ(screenings(a.screeningsOf(t.rows[r])), c.rows[r]) << "row " << r;
    }
}

TEST_F(ViaReports, ReferralReasonsCountEachReasonGiven) {
    // V2 gives two reasons and counts under both; V1 and V6 give none.
    const ViaAnalysis a = analysis(run("via_refer_reason"));
    // Reasons come from REFER_REASON_A and REFER_REASON_B codes and from non-NULL REFER_OTH_GYN
    // and REFER_OTH_NON_GYN texts; V3 gives POLYP and another gynaecological problem, V4 only
    // reason B code 2 and V5 only a non-gynaecological problem.
    const SummaryTable t = a.counts();
    EXPECT_EQ(rowsOf(t), (QStringList{"PID 1 16.67", "POLYP 1 16.67", "สงสัยมะเร็ง 1 16.67",
                                      "ขนาดรอยโรคใหญ่ 1 16.67", "ปัญหาทางนรีเวชอื่น 1 16.67",
                                      "ปัญหาอื่นที่มิใช่ทางนรีเวช 1 16.67", "ไม่ระบุ 2 33.33"}));
    // The rows add to eight while totalCount stays six, since a screening with two reasons is
    // still one screening.
    EXPECT_EQ(t.totalCount, 6);
    // Paired with the rows above in order: V2 appears in the PID row and again in the suspected
    // cancer row.
    const QVector<QStringList> drilled = {{"V2"}, {"V3"}, {"V2"},      {"V4"},
                                          {"V3"}, {"V5"}, {"V6", "V1"}};
    for (int r = 0; r < t.rows.size(); ++r)
        EXPECT_EQ(screenings(a.screeningsOf(t.rows[r])), drilled[r]) << "row " << r;
}

TEST_F(ViaReports, ProvidersWithTheScreeningsWithoutOne) {
    // A provider code that only another list holds keeps its screenings, named by the name they
    // carry; the screenings with an empty or a NULL code are one row, and choosing it lists both.
    ViaAnalysis a = analysis(run("via_list4"));
    // Ordering by the code puts "01" (V6) before P1 and P2; the row without a provider still comes
    // last.
    a.run().orderField = "VIA_TRAN.PERFORM_CODE";
    const SummaryTable t = a.providers();
    // V6's row takes the name stored on the screening, since its code "01" is not in PER_CODE.
    EXPECT_EQ(rowsOf(t),
              (QStringList{"สมศรี 1 16.67", "สมหญิง 2 33.33", "กมลา 1 16.67", "ไม่ระบุ 2 33.33"}));
    // Row 3 is the row without a provider: V4 with "" and V5 with NULL both come back from one
    // drill-down.
    EXPECT_EQ(screenings(a.screeningsOf(t.rows[3])), (QStringList{"V4", "V5"}));
    EXPECT_EQ(screenings(a.screeningsOf(t.rows[1])), (QStringList{"V1", "V2"}));

    // By count the rows tie two by two (1, 1, 2, 2), so only the ends are checked.
    a.run().orderField = "COUNT(*)";
    EXPECT_EQ(rowsOf(a.providers()).first(), "สมศรี 1 16.67");
    EXPECT_EQ(rowsOf(a.providers()).last(), "ไม่ระบุ 2 33.33");

    // Within the criteria only.
    const SummaryTable january =
        analysis(run("via_list4", {2024, 1, 1}, {2024, 1, 31})).providers();
    // V6 is dated 2023-12-31 and falls outside, leaving V1 and V2 for P1, which is 100%.
    EXPECT_EQ(rowsOf(january), (QStringList{"สมหญิง 2 100.00"}));
}

// The fields are quoted when they hold a comma, a double quote or a line break, with inner quotes
// doubled; an empty last field leaves a trailing comma.
TEST_F(ViaReports, CsvQuotesWhatASpreadsheetWouldSplit) {
    const struct {
        QStringList fields;
        QString line;
    } cases[] = {
        {{"ผลลบ", "3", "50.00"}, "ผลลบ,3,50.00"},
        {{"a,b", "say \"hi\"", "two\nlines", ""}, "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\","},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvLine(c.fields), c.line);
    // Each line ends with a newline, the text is UTF-8, and csvText itself adds no byte-order
    // mark.
    EXPECT_EQ(csvText({{"a"}, {"ข"}}), QByteArray("a\n") + QString("ข\n").toUtf8());
}

}  // namespace

#include "frozenclock.h"
#include "golden.h"
#include "reports/ViaAnalysisFormLogic.h"
#include "scriptedinteraction.h"

#include "platform/ui/ReportLayout.h"

#include <QFile>

namespace {

// One form object is reused across three reports, so each runReport must replace the list, the
// summary and any drill-down of the one before.
TEST_F(ViaReports, TheFormListsSummarisesAndGoesDown) {
    ScriptedInteraction ui;
    ViaAnalysisFormLogic form(t.dm(), ui);
    ViaReportRun r = run("via_nothing");
    // An unknown report name returns false and shows a message instead of an empty report.
    EXPECT_FALSE(form.runReport(r));
    EXPECT_EQ(ui.last().text, "รายงานนี้ยังไม่มีในโปรแกรมรุ่นนี้");

    // The list as the selector opens it: by document number, the count in the footer.
    r = run("via_list1");
    // Ordering by via_no puts A-V1 first, so row 1 is V2, the only screening with result "2" and
    // VIA_SUM "3".
    r.orderField = "via_no";
    ASSERT_TRUE(form.runReport(r));
    EXPECT_TRUE(form.isList());
    EXPECT_EQ(form.footers().value("VIA_NO"), "6");
    EXPECT_EQ(form.row(0).text("TR_NO"), "V1");
    EXPECT_EQ(form.row(1).text("via"), "ผลบวก");
    EXPECT_EQ(form.row(1).text("via_sum_name"), "ส่งต่อ");
    // isPositive is static and works from the row alone, so a grid can colour rows without the
    // form.
    EXPECT_TRUE(ViaAnalysisFormLogic::isPositive(form.row(1)));
    EXPECT_FALSE(ViaAnalysisFormLogic::isPositive(form.row(0)));
    ASSERT_TRUE(form.sortByField("TR_DATE"));
    EXPECT_EQ(form.row(0).text("TR_NO"), "V6");
    // via_status_code is refused as a sort field, and the list is expected to stay usable after
    // the refusal.
    EXPECT_FALSE(form.sortByField("via_status_code"));

    // A count report: columns, footer, chart, a row's screenings and its printout.
    r = run("via_result");
    r.reportTitle = "รายงานผู้รับบริการ แยกตามผลการตรวจ VIA";
    ASSERT_TRUE(form.runReport(r));
    EXPECT_FALSE(form.isList());
    QStringList titles;
    for (const SummaryColumn& c : form.summaryColumns())
        titles << c.title;
    EXPECT_EQ(titles, (QStringList{"ผลการตรวจ VIA", "จำนวนผู้รับบริการ", "ร้อยละ"}));
    EXPECT_EQ(form.footers().value("MNUM"), "6");
    EXPECT_EQ(form.footers().value("mpercent"), "100.00");
    const ChartData chart = form.chart();
    EXPECT_EQ(chart.labels, (QStringList{"ผลลบ", "ผลบวก", "9"}));
    EXPECT_EQ(chart.values, (QVector<double>{3, 2, 1}));
    // Sorting by count in ascending order brings "9" (one screening) first and leaves ผลลบ (three)
    // at index 2.
    ASSERT_TRUE(form.sortByField("MNUM"));
    EXPECT_EQ(form.summary().rows.first().value("DES").toString(), "9");
    // Index 2 is read after the sort, so it refers to ผลลบ, whose three screenings are V1, V4 and
    // V6.
    ASSERT_TRUE(form.showScreeningsOf(2));
    form.drillDown().fetchAll();
    EXPECT_EQ(form.drillDown().fetched(), 3);
    EXPECT_EQ(form.drillDownTitle(), "ผลการตรวจ VIA : ผลลบ");
    // print(true) prints the drilled level, so the printout holds V4's document number but not
    // that of V2, which is positive.
    form.print(true);
    ASSERT_EQ(ui.reports.size(), 1);
    const QStringList drilled = ReportLayout::of(ui.reports.last()).texts();
    EXPECT_TRUE(drilled.contains("ผลการตรวจ VIA : ผลลบ"));
    EXPECT_TRUE(drilled.contains("A-V4"));
    EXPECT_FALSE(drilled.contains("A-V2"));
    ASSERT_TRUE(form.sortByField("DES"));
    // A sort reorders the rows, so the drilled index no longer points at the same value and is
    // cleared.
    EXPECT_EQ(form.drilledRow(), -1);  // the new order drops the level

    // The providers: no percentages there, and no chart.
    ASSERT_TRUE(form.runReport(run("via_list4")));
    // The provider report has only name and count, so its percentage column and chart are both
    // absent.
    EXPECT_EQ(form.summaryColumns().size(), 2);
    EXPECT_TRUE(form.chart().isEmpty());
    // Row 3 in code order is the row without a provider, titled with the provider column's
    // heading.
    ASSERT_TRUE(form.showScreeningsOf(3));
    EXPECT_EQ(form.drillDownTitle(), "บุคลากร : ไม่ระบุ");
}

TEST_F(ViaReports, PrintedCountReportAndAnEmptyOne) {
    // The clock is frozen so the print date and time in the golden text stay the same on every
    // run.
    const FrozenClock clock(QDate(2024, 4, 2), QTime(9, 30));
    ScriptedInteraction ui;
    ViaAnalysisFormLogic form(t.dm(), ui);
    ViaReportRun r = run("via_result", {2024, 1, 1}, {2024, 3, 31});
    r.reportTitle = "รายงานผู้รับบริการ แยกตามผลการตรวจ VIA";
    ASSERT_TRUE(form.runReport(r));
    const Report report = form.printout(false);
    ASSERT_EQ(report.summary.charts.size(), 1);
    // V6 (2023-12-31) is outside January to March, so the negative results drop from 3 to 2, while
    // the positive results (2) and the 9 (1) are unchanged.
    EXPECT_EQ(report.summary.charts[0].data.values, (QVector<double>{2, 2, 1}));
    expectGolden(ReportLayout::of(report).texts(), "via_analysis_result.txt");

    r = run("via_result", {2020, 1, 1}, {2020, 1, 31});
    r.reportTitle = "รายงานผู้รับบริการ แยกตามผลการตรวจ VIA";
    ASSERT_TRUE(form.runReport(r));
    const ReportLayout empty = ReportLayout::of(form.printout(false));
    // A range with no screenings still prints one page, the heading and the empty note, instead of
    // no page.
    EXPECT_EQ(empty.pageCount(), 1);
    expectGolden(empty.texts(), "via_analysis_result_empty.txt");

    // The screening list without rows says so too.
    r.reportName = "via_list1";
    ASSERT_TRUE(form.runReport(r));
    const QStringList list = ReportLayout::of(form.printout(false)).texts();
    EXPECT_TRUE(list.contains("ไม่มีข้อมูลตามเงื่อนไขที่เลือก"));
    // The footer of an empty list still prints, with the total as 0.
    EXPECT_EQ(list.mid(list.size() - 3), (QStringList{"รวม", "0", "คน"}));
}

// The CSV is checked byte for byte: a UTF-8 byte-order mark, the header, one line per row and the
// total line.
TEST_F(ViaReports, TheCsvFileIsTheGrid) {
    ScriptedInteraction ui;
    ViaAnalysisFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.runReport(run("via_month")));
    // The scripted dialog gives no path, so saveCsv returns false and writes nothing.
    EXPECT_FALSE(form.saveCsv());  // no file chosen: nothing written
    const QString path = t.dir() + "/via_month.csv";
    ui.answer(path);
    ASSERT_TRUE(form.saveCsv());
    // The suggested file name is the report name with .csv.
    EXPECT_EQ(ui.last().args.value("suggested").toString(), "via_month.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + QString("เดือน,จำนวนผู้รับบริการ,ร้อยละ\n"
                                                                   "ธันวาคม 2566,1,16.67\n"
                                                                   "มกราคม 2567,2,33.33\n"
                                                                   "กุมภาพันธ์ 2567,2,33.33\n"
                                                                   "มีนาคม 2567,1,16.67\n"
                                                                   "รวม,6,100.00\n")
                                                               .toUtf8());
    // A folder that cannot be written to: the error box, nothing else.
    ui.answer(t.dir() + "/no/such/folder/x.csv");
    // Opening the file fails, so an error box is shown and saveCsv returns false.
    EXPECT_FALSE(form.saveCsv());
    EXPECT_EQ(ui.last().kind, "error");
}

}  // namespace

#include "platform/ui/LazyRowGrid.h"
#include "reports/Screens.h"
#include "reports/ui/ViaAnalysisForm.h"

#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace {

// The grid's texts, row by row, the thousands separators taken out as CSV writes numbers.
QVector<QStringList> gridTexts(QAbstractItemModel* m) {
    // The result starts with one line of column titles, then one list per grid row, in the layout
    // csvLines() uses.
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

// The window runs reports in the background; each qWaitFor waits up to a minute for busy() to turn
// false before the widgets are read.
TEST_F(ViaReports, TheWindowShowsTheReportAndItsCsvMatches) {
    ScriptedInteraction ui;
    ViaAnalysisForm form(t.dm(), ui);
    EXPECT_EQ(form.windowTitle(), "วิเคราะห์ข้อมูล/รายงานผลการคัดกรองมะเร็งปากมดลูกด้วยวิธี VIA");
    ViaReportRun r = run("via_cryo");
    r.reportTitle = "รายงานผู้รับบริการ แยกตามการรักษาด้วยวิธีจี้เย็น";
    ASSERT_TRUE(form.run(r));
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, 60000));
    EXPECT_EQ(form.heading()->text(), "รายงานผู้รับบริการ แยกตามการรักษาด้วยวิธีจี้เย็น");
    EXPECT_FALSE(form.list()->isVisible());
    QTableWidget* s = form.summary();
    // In via_cryo order the rows are refused, immediate, postponed, not given, then the total.
    ASSERT_EQ(s->rowCount(), 5);  // four values and the footer
    EXPECT_EQ(gridTexts(s->model()), form.logic().csvLines());
    // Selecting the not-given row fills the drill-down with its three screenings, V1, V4 and V6.
    s->setCurrentCell(3, 0);  // ไม่ระบุ
    EXPECT_EQ(form.drillDown()->view()->model()->rowCount(), 3);
    // Clicking the count header sorts the rows; with counts 1, 1, 1 and 3, the not-given row stays
    // fourth.
    s->horizontalHeader()->sectionClicked(1);  // by count
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, 60000));
    EXPECT_EQ(s->item(3, 0)->text(), "ไม่ระบุ");
    EXPECT_EQ(gridTexts(s->model()), form.logic().csvLines());

    // Print while a row's screenings show: the choice of level, then the preview.
    s->setCurrentCell(0, 0);
    // A row is selected, so the print button asks which level to print; true prints the drilled
    // level and the preview is captured.
    form.choosePrintLevel = [] { return std::optional<bool>(true); };
    form.printButton()->click();
    ASSERT_EQ(ui.reports.size(), 1);
    // An empty optional stands for the dialog being closed, so no second report is produced.
    form.choosePrintLevel = [] { return std::optional<bool>(); };
    form.printButton()->click();
    EXPECT_EQ(ui.reports.size(), 1);  // the choice was dismissed

    // The list: positive results in red; the grid and the CSV the same rows.
    r = run("via_list1");
    // For a list, run() finishes before its count does, which is why the wait follows.
    ASSERT_TRUE(form.run(r));
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, 60000));  // the count
    EXPECT_TRUE(form.list()->isVisible());
    QAbstractItemModel* m = form.list()->view()->model();
    ASSERT_EQ(m->rowCount(), 6);
    EXPECT_EQ(form.list()->footerText(), "6");
    QVector<QStringList> csv = form.logic().csvLines();
    // The CSV ends with a total line, "รวม", the count and six empty cells, that the list grid
    // shows as its footer instead of a row, so it is taken off before comparing.
    EXPECT_EQ(csv.takeLast(), (QStringList{"รวม", "6", "", "", "", "", "", ""}));
    EXPECT_EQ(gridTexts(m), csv);
    // Column 5 holds the VIA result text; a row is red exactly when that text is ผลบวก.
    for (int row = 0; row < m->rowCount(); ++row)
        EXPECT_EQ(m->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color() == Qt::red,
                  m->index(row, 5).data().toString() == "ผลบวก");
}

}  // namespace

#include <QProcess>

namespace {

// What the report selector hands to "ViaAnalysisForm".
TEST(ViaReportArgs, TheSelectorsArgumentsMakeTheRun) {
    // Designated initializers fill only the arguments given; the rest keep their defaults.
    const ViaReportRun dated = viaReportRunOf({.report = "via_list4",
                                               .title = "รายชื่อผู้รับบริการตรวจ VIA แยกตามผู้ให้บริการ",
                                               .order = "VIA_TRAN.PERFORM_CODE",
                                               .from = QDate(2024, 1, 1),
                                               .to = QDate(2024, 1, 31),
                                               .provider = "P1"});
    EXPECT_EQ(dated.reportName, "via_list4");
    EXPECT_FALSE(dated.allDates);
    EXPECT_EQ(dated.dateFrom, QDate(2024, 1, 1));
    EXPECT_EQ(dated.dateTo, QDate(2024, 1, 31));
    EXPECT_EQ(dated.provider, "P1");
    EXPECT_EQ(dated.orderField, "VIA_TRAN.PERFORM_CODE");
    // Both dates left out, or either: every date.
    EXPECT_TRUE(viaReportRunOf({.report = "via_pv"}).allDates);
    // Only from is given here, and that still counts as every date, just as when both are missing.
    EXPECT_TRUE(viaReportRunOf({.from = QDate(2024, 1, 1)}).allDates);
}

// velmora-admin report: a VIA analysis as the form's CSV, for a scheduled job.
TEST_F(ViaReports, AsCsvWithoutAScreen) {
    // The admin tool prints the same CSV the form writes, without the byte-order mark check, and
    // takes dates as day/month/Buddhist-era year.
    QProcess admin;
    // 01/01/2567 to 29/02/2567 with P1 selects V1 (status 1) and V2 (status 2), one each, 50%
    // apiece.
    admin.start(VELMORA_ADMIN_TOOL, {"report", t.path(), "via_status", "--from", "01/01/2567",
                                     "--to", "29/02/2567", "--provider", "P1"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    // Stdout is split on line breaks with empty parts skipped, so the last newline does not add an
    // empty line.
    EXPECT_EQ(QString::fromUtf8(admin.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"สถานะ,จำนวนผู้รับบริการ,ร้อยละ", "รายใหม่,1,50.00", "รายเก่า,1,50.00",
                           "รวม,2,100.00"}));

    // Without dates or a provider, all six screenings are counted; the provider report has no
    // percentage column, even in its total line.
    admin.start(VELMORA_ADMIN_TOOL, {"report", t.path(), "via_list4"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    EXPECT_EQ(
        QString::fromUtf8(admin.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
        (QStringList{"บุคลากร,จำนวนผู้รับบริการ", "สมศรี,1", "สมหญิง,2", "กมลา,1", "ไม่ระบุ,2", "รวม,6"}));

    admin.start(VELMORA_ADMIN_TOOL,
                {"report", t.path(), "via_month", "--from", "31/02/2567", "--to", "01/03/2567"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    // 31/02/2567 is not a real date, so the tool stops with exit code 2 before running the report.
    EXPECT_EQ(admin.exitCode(), 2);  // not a date
}

}  // namespace
