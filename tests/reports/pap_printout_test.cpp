// The printed Pap smear analyses: the request list, the general categorization with its
// breakdown and the yearly summary against golden texts; the header on every page of a long
// list; printouts without rows; percentages without a base.
#include "golden.h"
#include "platform/SearchQuery.h"
#include "platform/ui/ReportLayout.h"
#include "reports/PapAnalysisFormLogic.h"
#include "reports/PapReportPrintouts.h"
#include "reports/RequestRows.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Builds the page heading for a print call. The site name and print time are fixed so the printed
// texts are the same on every run, which the golden comparisons need. The heading and criteria
// lines are copied from the call.
AnalysisPrintHeading headingFor(const PapPrintCall& call) {
    AnalysisPrintHeading h;
    h.site = "รพ. ทดสอบ";
    h.heading = call.heading;
    h.criteria = call.criteriaLine;
    h.printedAt = QDateTime(QDate(2024, 6, 15), QTime(11, 5));
    return h;
}

// `numbers` carries the figures the layout prints in its summary, and how many it needs depends on
// the layout: Categories takes one base, Yearly takes two (500, 1052) and AgeBands takes four.
// `group` defaults to empty for layouts without a group line.
PapPrintCall callOf(PapLayout layout, QVector<qint64> numbers, const char* group = "") {
    PapPrintCall call;
    call.layout = layout;
    call.heading = "รายงานทดสอบ";
    call.criteriaLine = "วันที่ป้ายเสมียร์ ตั้งแต่วันที่ 01 มิ.ย. 2567 ถึงวันที่ 10 มิ.ย. 2567  ";
    call.groupLine = group;
    call.numbers = std::move(numbers);
    return call;
}

// One category row with the columns CODE, DES, MNUM and mpercent. `percent` is a QVariant, so a
// share can also be given as null.
SummaryRow row(const char* code, const char* des, qint64 n, const QVariant& percent) {
    return {{"CODE", code}, {"DES", des}, {"MNUM", n}, {"mpercent", percent}};
}

// One month row, always of 2024. The share is handed over as given, so it can pass 100: in the
// yearly test, 1050 against a base of 500 is 210.0, and 2 of 500 is 0.4.
SummaryRow month(int m, const char* name, qint64 n, double percent) {
    return {
        {"OB_YEAR", 2024}, {"OB_MON", m}, {"CNT", n}, {"month_full", name}, {"percent", percent}};
}

// One pap_tran row, with PAP_NO built from the last three characters of the request number:
// "12345-1-00000001" gives "P-001". Only the fields passed in differ between requests.
QVariantMap request(const QString& no, const char* id, const char* first, int age,
                    const char* obtained) {
    return {{"TR_NO", no},
            {"PAP_NO", "P-" + no.right(3)},
            {"ID_NO", id},
            {"TITLE_NAME", "นาง"},
            {"FIRST_NAME", first},
            {"LAST_NAME", "ศรีสุวรรณ"},
            {"AGE", age},
            {"OBTAIN_DATE", obtained},
            {"ADDRESS", "12/3"},
            {"AREA_CODE", "500101"},
            {"CHECKUP_SCR", "S"},
            {"HOSPITAL_NAME", "รพ.สต.บ้านสวน"},
            {"PERFORM_NAME", "สมหญิง"}};
}

// Each test gets its own TestDb with the site set up in the constructor, so rows inserted by one
// test are not seen by another.
class PapPrintouts : public ::testing::Test {
protected:
    PapPrintouts() { t.setUpSite(); }

    // R1: a result with a limitation item and a second-level category; R2 waits for one, and
    // her address is long enough to wrap.
    void twoRequests() {
        insertRow(t.db(), "pap_tran",
                  request("12345-1-00000001", "3500000000019", "พรรณิภา", 47, "2024-06-03"));
        QVariantMap waiting =
            request("12345-1-00000002", "1100400123456", "กมลา", 35, "2024-06-05");
        waiting["MANUAL_NO"] = "77";
        waiting["CHECKUP_SCR"] = "O";
        waiting["CHECKUP_OTHER_DESC"] = "มีอาการตกขาวผิดปกติ";
        waiting["ADDRESS"] = "99/123 หมู่บ้านสวนดอกไม้งาม ซอยประชาอุทิศ 12 ถนนเชียงใหม่";
        insertRow(t.db(), "pap_tran", waiting);
        // Only R1 gets a pap_lab row, so R1 counts as recorded and R2 as waiting for her result.
        insertRow(t.db(), "pap_lab",
                  {{"TRAN_NO", "54321-1-00000003"},
                   {"TR_NO", "12345-1-00000001"},
                   {"ADEQUACY", "010"},
                   {"ADEQUACY_PRESENCE", "012"},
                   {"CATE", "200"},
                   {"CYTO_NO", "C-9"},
                   {"REPORT_DATE", "2024-06-12"},
                   {"HOSPITAL_LAB_NAME", "ศูนย์วิทยาศาสตร์การแพทย์"}});
        // Sub rows are tied to R1 through TR_NO, not through the lab row's TRAN_NO. The first
        // holds limitation item 021 and the second holds second-level category 211.
        insertRow(t.db(), "pap_lab_sub",
                  {{"TRAN_NO", "S1"},
                   {"TR_NO", "12345-1-00000001"},
                   {"CATE_TYPE", "ADEQ_LIM"},
                   {"CATE_SUB", "021"},
                   {"SELECT_FLAG", "Y"}});
        insertRow(t.db(), "pap_lab_sub",
                  {{"TRAN_NO", "S2"},
                   {"TR_NO", "12345-1-00000001"},
                   {"CATE_TYPE", "CATE_2"},
                   {"CATE_SUB", "211"},
                   {"SELECT_FLAG", "Y"}});
    }

    // Opens the rows with RequestRows' computed fields and the function that fills them from the
    // data manager. The list layouts print those computed fields.
    void openRequests(SearchResult& rows, const SearchStatement& s) {
        rows.open(t.db(), s, RequestRows::computed(), RequestRows::compute(t.dm()));
    }
    // Builds the request list statement of report pap_list1, with no criteria set on the run
    // beyond its name.
    SearchStatement allRequests() {
        PapReportRun run;
        run.reportName = "pap_list1";
        return PapAnalysis(t.dm(), run).requestList();
    }

    TestDb t;
};

// Runs the report through the form logic. It then prints with the form's own print call and result
// rows, not a hand-built call.
TEST_F(PapPrintouts, RequestListAsTheFormPrintsIt) {
    twoRequests();
    ScriptedInteraction ui;
    PapAnalysisFormLogic form(t.dm(), ui);
    PapReportRun run;
    run.reportName = "pap_list1";
    run.reportTitle = "รายชื่อผู้รับบริการตรวจ Pap smear";
    // runReport must succeed before printCall and result are used. Without it, there is no list to
    // print.
    ASSERT_TRUE(form.runReport(run));
    const PapPrintCall call = form.printCall(PrintLevel::Report);
    const Report report = papListPrintout(call, headingFor(call), form.result());
    EXPECT_EQ(report.page.orientation, PageOrientation::Landscape);
    const ReportLayout layout = ReportLayout::of(report);
    // Two requests fit one landscape page, so the whole printout is compared against a single
    // golden text.
    ASSERT_EQ(layout.pageCount(), 1);
    expectGolden(layout.texts(), "pap_print_request_list.txt");

    // The long address makes its row taller: the summary starts below it.
    const QVector<PlacedText> placed = layout.placedTexts();
    // Returns the rectangle of the first placed text that begins with the prefix. If no text
    // matches, it records a failure and returns an empty rectangle, so the checks that follow fail
    // rather than crash.
    auto find = [&](const QString& text) {
        for (const PlacedText& p : placed)
            if (p.text.startsWith(text))
                return p.rect;
        ADD_FAILURE() << "not printed: " << text.toStdString();
        return QRectF();
    };
    const QRectF address = find("99/123");
    EXPECT_GT(address.height(), 7);
    // The summary's waiting line must start at or below the bottom of the wrapped address, so the
    // taller row does not overlap what follows it.
    EXPECT_GE(find("รอบันทึกผล").top(), address.bottom());
}

TEST_F(PapPrintouts, GeneralCategorizationAndItsBreakdown) {
    SummaryTable categories;
    categories.rows = {row("100", "Negative for Intraepithelial Lesion or Malignancy", 1234, 98.72),
                       row("200", "Epithelial cell abnormalities", 16, 1.28)};
    ChartData chart;
    chart.labels = {"NILM", "ECA"};
    chart.values = {1234, 16};
    // The single number is the base: 1234 + 16 = 1250. This gives 1234/1250 = 98.72% and 16/1250 =
    // 1.28%, the shares in the rows.
    const PapPrintCall summary = callOf(PapLayout::Categories, {1250});
    const Report r = papSummaryPrintout(summary, headingFor(summary), categories, chart);
    expectGolden(ReportLayout::of(r).pageTexts(0), "pap_print_categories.txt");
    // The chart under the summary's own texts.
    ASSERT_EQ(r.summary.charts.size(), 1);
    // The chart's y is compared with the last summary text, so the chart lies below all of them.
    // Its values must be the ones handed over.
    EXPECT_GT(r.summary.charts[0].y, r.summary.texts.last().y);
    EXPECT_EQ(r.summary.charts[0].data.values, chart.values);
    // Called without chart data, the same summary carries no chart.
    EXPECT_TRUE(
        papSummaryPrintout(summary, headingFor(summary), categories).summary.charts.isEmpty());

    SummaryTable items;
    // The breakdown's shares are of its own base of 16: 10/16 = 62.5% and 6/16 = 37.5%.
    items.rows = {row("211", "ASC-US", 10, 62.5), row("221", "LSIL: HPV change", 6, 37.5)};
    const PapPrintCall breakdown =
        callOf(PapLayout::CategoryBreakdown, {16},
               "General Categorizations : Epithelial cell abnormalities");
    expectGolden(
        ReportLayout::of(papSummaryPrintout(breakdown, headingFor(breakdown), items)).pageTexts(0),
        "pap_print_category_items.txt");
}

TEST_F(PapPrintouts, YearlySummary) {
    SummaryTable months;
    months.rows = {month(1, "มกราคม 2567", 2, 0.4), month(3, "มีนาคม 2567", 1050, 210.0)};
    // The first number is the base of 500 that the month shares are taken against. The second,
    // 1052, is the sum of the two months (2 + 1050).
    const PapPrintCall call = callOf(PapLayout::Yearly, {500, 1052});
    expectGolden(ReportLayout::of(papSummaryPrintout(call, headingFor(call), months)).pageTexts(0),
                 "pap_print_yearly.txt");
}

// The other summaries: their own header lines and column headings, and each number handed over
// in its place in the summary.
TEST_F(PapPrintouts, SummariesPutTheirNumbersInPlace) {
    SummaryTable bands;
    bands.rows = {{{"AGE_DESC", "30 ปี"}, {"INGRP", 751}, {"OUTGRP", 119}, {"MNUM", 870}}};
    SummaryTable staff;
    staff.rows = {{{"CODE", "C1"}, {"name", "ชไม"}, {"MNUM", 12}}};
    SummaryTable rejections;
    rejections.rows = {
        {{"CODE", "031"}, {"TYPE_T", "C"}, {"des", "Obscured"}, {"MNUM", 3}, {"mpercent", 100.0}}};
    // Each case pairs a summary layout with the report name, group line, table and numbers it
    // prints. `header` texts may appear anywhere before the rows, while `tail` must match the last
    // texts exactly.
    struct Case {
        PapLayout layout;
        const char* reportName;
        const char* group;
        SummaryTable table;
        QVector<qint64> numbers;
        QStringList header;  // texts of the page header and column headings
        QStringList tail;    // the last texts: the last row and the summary
    };
    // For AgeBands, the numbers are all 6000 screened, then 870 in total, 751 in the area and 119
    // outside it (751 + 119 = 870). The header prints 6000 with a thousands separator.
    const Case cases[] = {
        {PapLayout::AgeBands,
         "pap_list2",
         "",
         bands,
         {6000, 870, 751, 119},
         {"จำนวนที่ทำการตรวจ Pap smear ทั้งหมด 6,000 คน", "กลุ่มเป้าหมายอายุ", "จำนวนผู้มารับบริการ", "ในพื้นที่",
          "นอกพื้นที่", "รวม"},
         {"30 ปี", "751", "119", "870", "คน", "รวมจำนวนที่ทำการตรวจ Pap smear ", "751", "119", "870",
          "คน", "ตามกลุ่มเป้าหมายอายุ",
          "หมายเหตุ  ในกรณีมีผู้ตรวจ Pap smear อยู่นอกกลุ่มเป้าหมายอายุ  รายงานจะไม่แสดงข้อมูลนั้น ๆ"}},
        {PapLayout::Staff,
         "pap_list7",
         "",
         staff,
         {12},
         {"Cytologist", "จำนวนผู้รับบริการ"},
         {"ชไม", "12", "รวม", "12"}},
        {PapLayout::AdequacyBreakdown,
         "pap_list9",
         "Specimen Adequacy : Unsatisfactory for evaluation",
         rejections,
         {3},
         {"Specimen Adequacy : Unsatisfactory for evaluation", "Detail of Specimen Adequacy",
          "จำนวน", "ร้อยละ"},
         {"Obscured", "3", "คน", "100.00", "%", "รวม", "3", "คน"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layout));
        PapPrintCall call = callOf(c.layout, c.numbers, c.group);
        // The report name is set on the call here because callOf leaves it out.
        call.reportName = c.reportName;
        const QStringList texts =
            ReportLayout::of(papSummaryPrintout(call, headingFor(call), c.table)).texts();
        // Header texts are looked for only before the first tail text, where the rows begin. A
        // header text that turns up only among the rows does not pass.
        for (const QString& text : c.header)
            EXPECT_TRUE(texts.mid(0, texts.indexOf(c.tail.first())).contains(text))
                << text.toStdString();
        // The tail is compared in order against exactly as many texts at the end of the page.
        EXPECT_EQ(texts.mid(texts.size() - c.tail.size()), c.tail);
    }
}

// Without a base a share prints 0.00, in the rows and in the summary.
TEST_F(PapPrintouts, NoBaseGivesZeroPercent) {
    SummaryTable bands;
    // The band has a population of 0, a count of 0 and a null share, the case where a share has no
    // base to divide by.
    bands.rows = {{{"AGE_DESC", "35 - 60 ปี"}, {"mpop", 0}, {"MNUM", 0}, {"mpercent", QVariant()}}};
    SummaryTable months;
    months.rows = {month(5, "พฤษภาคม 2567", 3, 0.0)};
    struct Case {
        PapLayout layout;
        SummaryTable table;
        QVector<qint64> numbers;
        QStringList tail;  // the last texts of the page: the last row's share, the summary
    };
    const Case cases[] = {
        {PapLayout::AgeBandsInArea, bands, {0, 0}, {"0.00", "%", "รวม", "0", "0", "0.00", "%"}},
        {PapLayout::Yearly, months, {0, 3}, {"0.00", "%", "รวม ", "3", "คน", "0.00", "%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layout));
        const PapPrintCall call = callOf(c.layout, c.numbers);
        const QStringList texts =
            ReportLayout::of(papSummaryPrintout(call, headingFor(call), c.table)).texts();
        EXPECT_EQ(texts.mid(texts.size() - c.tail.size()), c.tail);
    }
}

TEST_F(PapPrintouts, HeaderOnEveryPageOfALongList) {
    // Sixty requests are numbered 00000001 to 00000060, zero-padded to eight digits, so their
    // texts sort and compare in the order inserted.
    for (int i = 1; i <= 60; ++i)
        insertRow(t.db(), "pap_tran",
                  request(QString("12345-1-%1").arg(i, 8, 10, QChar('0')), "3500000000019",
                          "พรรณิภา", 40, "2024-06-03"));
    SearchResult rows;
    openRequests(rows, allRequests());
    const PapPrintCall call = callOf(PapLayout::RowRequests, {60}, "35 - 60 ปี");
    const ReportLayout layout = ReportLayout::of(papListPrintout(call, headingFor(call), rows));
    // At least three pages make sure a middle page, with breaks on both sides, is checked.
    ASSERT_GE(layout.pageCount(), 3);

    // The header and the column headings of page 1 open every page, with its own number.
    QStringList header = layout.pageTexts(0).mid(0, layout.pageTexts(0).indexOf("ผู้ป้ายเสมียร์") + 1);
    // The group line must be inside that header, so it repeats on every page.
    ASSERT_TRUE(header.contains("35 - 60 ปี"));
    QStringList requestsPrinted;
    for (int p = 0; p < layout.pageCount(); ++p) {
        SCOPED_TRACE(p);
        // The second header text is the page number. It is rewritten for each page, so it is the
        // only text allowed to differ from page 1.
        header[1] = QString("หน้า :%1").arg(p + 1);
        const QStringList page = layout.pageTexts(p);
        EXPECT_EQ(page.mid(0, header.size()), header);
        // Only request numbers start with "12345-1-". The PAP_NO texts start with "P-", so they
        // are not counted twice.
        for (const QString& text : page)
            if (text.startsWith("12345-1-"))
                requestsPrinted << text;
    }
    // Every request once, in order, none lost at a page break.
    ASSERT_EQ(requestsPrinted.size(), 60);
    EXPECT_EQ(requestsPrinted.first(), "12345-1-00000001");
    EXPECT_EQ(requestsPrinted.last(), "12345-1-00000060");
    // The last page ends with the list's total of 60.
    EXPECT_EQ(layout.pageTexts(layout.pageCount() - 1)
                  .mid(layout.pageTexts(layout.pageCount() - 1).size() - 3),
              (QStringList{"รวม", "60", "คน"}));

    // The first page alone, without the rows of the others.
    SearchResult fresh;
    openRequests(fresh, allRequests());
    const ReportLayout first =
        ReportLayout::firstPages(papListPrintout(call, headingFor(call), fresh), 1);
    EXPECT_EQ(first.pageCount(), 1);
    EXPECT_EQ(first.pageTexts(0), layout.pageTexts(0));
}

// A referral and a follow-up print their row: the name worked out, the national ID and the date
// in their printed forms, the long texts of a treatment in their own columns.
TEST_F(PapPrintouts, ReferralAndFollowUpRows) {
    // Fields shared by the referral row and the follow-up row. TR_DATE 2024-06-07 prints as 07
    // มิ.ย. 2567, and the ID prints grouped as 3-5000-00000-01-9.
    const QVariantMap person = {{"ID_NO", "3500000000019"},
                                {"TITLE_NAME", "นาง"},
                                {"FIRST_NAME", "พรรณิภา"},
                                {"LAST_NAME", "ศรีสุวรรณ"},
                                {"TR_DATE", "2024-06-07"}};
    QVariantMap referral = person;
    referral.insert(
        {{"TR_NO", "R-1"}, {"REFER_TO_HOS_NAME", "โรงพยาบาลนครพิงค์"}, {"REASON_NAME", "ผลผิดปกติ"}});
    insertRow(t.db(), "refer_tran", referral);
    QVariantMap activity = person;
    activity.insert({{"TR_NO", "F-1"}});
    insertRow(t.db(), "pap_activity", activity);

    struct Case {
        PapLayout layout;
        const char* table;
        QStringList computed;
        QStringList row;
    };
    const Case cases[] = {
        {PapLayout::Referrals,
         "refer_tran",
         {"full_name"},
         {"นางพรรณิภา ศรีสุวรรณ", "3-5000-00000-01-9", "โรงพยาบาลนครพิงค์", "07 มิ.ย. 2567", "ผลผิดปกติ",
          "รวม", "1", "คน"}},
        {PapLayout::FollowUps,
         "pap_activity",
         {"full_name", "place", "treat", "sum_note"},
         {"นางพรรณิภา ศรีสุวรรณ", "3-5000-00000-01-9", "07 มิ.ย. 2567", "ตรวจรักษาด้วยวิธีอื่น",
          "Cryotherapy,LEEP", "ผลการรักษา: หาย ", "รวม", "1", "คน"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layout));
        SearchResult rows;
        rows.open(t.db(),
                  SearchStatement{.select = "*",
                                  .from = c.table,
                                  .where = SearchCondition(SqlDialect::forDatabase(t.db())),
                                  .orderBy = "TR_NO"},
                  c.computed, [](SearchRow& row) {
                      row.set("full_name",
                              "นาง" + row.text("FIRST_NAME") + " " + row.text("LAST_NAME"));
                      if (row.has("place")) {
                          row.set("place", "ตรวจรักษาด้วยวิธีอื่น");
                          row.set("treat", "Cryotherapy,LEEP");
                          row.set("sum_note", "ผลการรักษา: หาย ");
                      }
                  });
        // A total of one person, matching the one row of each table.
        const PapPrintCall call = callOf(c.layout, {1});
        const QStringList texts =
            ReportLayout::of(papListPrintout(call, headingFor(call), rows)).texts();
        EXPECT_EQ(texts.mid(texts.size() - c.row.size()), c.row);
    }
}

// Each list without rows prints its header, the line that says so and its summary with 0; a
// summary without rows likewise.
TEST_F(PapPrintouts, PrintoutsWithoutRows) {
    twoRequests();
    SearchCondition none(SqlDialect::forDatabase(t.db()));
    // "1 = 0" matches no row even though twoRequests inserted some, so the empty list comes from
    // the condition, not from an empty table.
    none.add("1 = 0");
    auto statement = [&](const char* select, const char* from) {
        return SearchStatement{.select = select, .from = from, .where = none, .orderBy = "TR_NO"};
    };
    struct Case {
        PapLayout layout;
        SearchStatement statement;
        QStringList summary;
    };
    // The LEFT JOIN keeps requests without a lab row, and pap_lab.TRAN_NO tells recorded requests
    // from waiting ones.
    const SearchStatement requests = statement("pap_tran.*, pap_lab.TRAN_NO",
                                               "pap_tran LEFT JOIN pap_lab ON pap_tran.TR_NO = "
                                               "pap_lab.TR_NO");
    const Case cases[] = {
        {PapLayout::RequestList,
         requests,
         {"รวม", "0", "คน", "บันทึกผลแล้ว", "0", "คน", "รอบันทึกผล", "0", "คน"}},
        {PapLayout::RowRequests, requests, {"รวม", "0", "คน"}},
        {PapLayout::RowResults, requests, {"รวม", "0", "คน"}},
        {PapLayout::Referrals, statement("*", "refer_tran"), {"รวม", "0", "คน"}},
        {PapLayout::FollowUps, statement("*", "pap_activity"), {"รวม", "0", "คน"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layout));
        SearchResult rows;
        rows.open(t.db(), c.statement);
        // Three zeros cover each list layout's summary figures.
        const PapPrintCall call = callOf(c.layout, {0, 0, 0});
        const ReportLayout layout = ReportLayout::of(papListPrintout(call, headingFor(call), rows));
        ASSERT_EQ(layout.pageCount(), 1);
        const QStringList texts = layout.texts();
        // The first text printed is the site name from headingFor.
        EXPECT_EQ(texts.first(), "รพ. ทดสอบ");
        EXPECT_TRUE(texts.contains("รายงานทดสอบ"));
        // Everything after the no-rows line must be exactly the summary, so no row or other text
        // may follow it.
        const qsizetype line = texts.indexOf(noRowsLine());
        ASSERT_GE(line, 0);
        EXPECT_EQ(texts.mid(line + 1), c.summary);
    }
    // A summary printout with an empty table prints the same no-rows line, followed by a total of
    // 0.
    const PapPrintCall call = callOf(PapLayout::Categories, {0});
    const QStringList texts =
        ReportLayout::of(papSummaryPrintout(call, headingFor(call), {})).texts();
    EXPECT_EQ(texts.mid(texts.indexOf(noRowsLine())),
              (QStringList{noRowsLine(), "รวม", "0", "คน"}));
}

}  // namespace
