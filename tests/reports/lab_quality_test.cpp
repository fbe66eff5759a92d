// Laboratory quality on a fixture counted by hand: ten results reported in January 2024 at two
// laboratories (one on the hospital register, one known only by the name its results carry),
// with results on the first and the last day of the period and one just outside each end, a
// result without a report date, one without a receipt date and one reported before received;
// ASC and SIL items (one result with both, one with two ASC items, one item not chosen, one on a
// result that is not of their category). Beside them ten HPV DNA tests reported in the month at
// the same two laboratories and one naming none (an odd and an even count of turnarounds, an
// invalid test, one reported before received, one without a receipt date, one on the first and
// one on the last day), one just outside each end and two pending ones.
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/ReportLayout.h"
#include "reports/LabQuality.h"
#include "reports/LabQualityFormLogic.h"
#include "reports/ReportCsv.h"
#include "reports/ui/LabQualityForm.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QBrush>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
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

struct Result {
    const char* no;
    const char* lab;
    QVariant received, reported;
    const char* adequacy;
    QVariant cate;
    QVariant screener, cyto, patho;
    QStringList items;  // chosen CATE_2 items
};

class LabQualityTest : public ::testing::Test {
protected:
    LabQualityTest() {
        t.setUpSite();
        insertRow(t.db(), "id_hospital", {{"CODE", "L1"}, {"TITLE", "รพ."}, {"NAME", "ขอนแก่น"}});
        const struct {
            const char *code, *name, *role;
        } staff[] = {
            {"S1", "สมใจ", "1"}, {"S2", "อรุณี", "1"}, {"C1", "กานดา", "2"}, {"P1", "ปกรณ์", "3"}};
        for (const auto& s : staff)
            insertRow(t.db(), "id_setup",
                      {{"ID_TYPE", "LAB_CODE"},
                       {"ID_CODE", s.code},
                       {"ID_DESC", s.name},
                       {"ID_LOCK", s.role}});
        const QVariant null;
        const Result results[] = {
            // L1, screener S1: days 2, 5, 8, 26 and one without a receipt date.
            {"R01", "L1", "2024-01-01", "2024-01-03", "010", "100", "S1", null, null, {}},
            {"R02",
             "L1",
             "2024-01-01",
             "2024-01-06",
             "010",
             "200",
             "S1",
             null,
             null,
             {"211", "212"}},
            {"R03", "L1", "2024-01-02", "2024-01-10", "010", "200", "S1", null, null, {"221"}},
            {"R04", "L1", "2024-01-05", "2024-01-31", "030", null, "S1", null, null, {}},
            {"R05", "L1", null, "2024-01-15", "010", "200", "S1", null, null, {"211", "231"}},
            // L2, screener S2: days 2, 3, 1 and one reported before it was received.
            {"R06", "L2", "2024-01-10", "2024-01-12", "010", "100", "S2", "C1", null, {}},
            {"R07", "L2", "2024-01-10", "2024-01-13", "010", "100", "S2", "C1", null, {}},
            {"R08", "L2", "2024-01-10", "2024-01-09", "010", "100", "S2", null, "", {}},
            {"R09", "L2", "2024-01-20", "2024-01-21", "010", "200", "S2", "C1", "P1", {"212"}},
            // No screener: 12 days, reported on the first day of the period.
            {"R10", "L2", "2023-12-20", "2024-01-01", "010", "300", null, null, "P1", {}},
            // Outside the period, just before, just after, and never reported.
            {"R11", "L1", "2023-12-30", "2023-12-31", "010", "200", "S1", null, null, {"221"}},
            {"R12", "L1", "2024-01-30", "2024-02-01", "030", null, "S1", null, null, {}},
            {"R13", "L1", "2024-01-30", null, "010", "100", "S1", null, null, {}},
        };
        int item = 0;
        for (const Result& r : results) {
            insertRow(t.db(), "pap_tran",
                      {{"TR_NO", r.no},
                       {"PAP_NO", r.no},
                       {"TITLE_NAME", "นาง"},
                       {"FIRST_NAME", r.no},
                       {"LAST_NAME", "ทดสอบ"}});
            insertRow(t.db(), "pap_lab",
                      {{"TRAN_NO", QStringLiteral("C-%1").arg(r.no)},
                       {"TR_NO", r.no},
                       {"CYTO_NO", r.no},
                       {"HOSPITAL_LAB_CODE", r.lab},
                       {"HOSPITAL_LAB_NAME", "ห้องแล็บเอกชน"},
                       {"RECEIVE_DATE", r.received},
                       {"REPORT_DATE", r.reported},
                       {"ADEQUACY", r.adequacy},
                       {"CATE", r.cate},
                       {"SCREENER_CODE", r.screener},
                       {"CYTO_CODE", r.cyto},
                       {"PATHO_CODE", r.patho}});
            for (const QString& code : r.items)
                addItem(r.no, code, "Y", ++item);
        }
        // An item not chosen is no SIL, nor is an item left on a result of another category.
        addItem("R06", "221", "N", ++item);
        addItem("R01", "221", "Y", ++item);
        t.dm().codes().reload();

        const struct {
            const char *no, *lab, *result;
            QVariant received, reported;
        } tests[] = {
            // L1: days 2, 5, 8, 26 and one without a receipt date.
            {"H01", "L1", "N", "2024-01-01", "2024-01-03"},
            {"H02", "L1", "P16", "2024-01-01", "2024-01-06"},
            {"H03", "L1", "PHR", "2024-01-02", "2024-01-10"},
            {"H04", "L1", "INV", "2024-01-05", "2024-01-31"},
            {"H05", "L1", "PHR", null, "2024-01-15"},
            // L2: days 2, 3, 1 and one reported before it was received.
            {"H06", "L2", "N", "2024-01-10", "2024-01-12"},
            {"H07", "L2", "N", "2024-01-10", "2024-01-13"},
            {"H08", "L2", "P18", "2024-01-10", "2024-01-09"},
            {"H09", "L2", "N", "2024-01-20", "2024-01-21"},
            // No laboratory: 12 days, reported on the first day.
            {"H10", "", "N", "2023-12-20", "2024-01-01"},
            // Just before and after the month; pending, without and with a report date.
            {"H11", "L1", "N", "2023-12-30", "2023-12-31"},
            {"H12", "L1", "INV", "2024-01-30", "2024-02-01"},
            {"H13", "L1", "", "2024-01-30", null},
            {"H14", "L2", "", "2024-01-10", "2024-01-15"},
        };
        for (const auto& h : tests)
            insertRow(t.db(), "hpv_tran",
                      {{"TR_NO", h.no},
                       {"LAB_CODE", h.lab},
                       {"RESULT", h.result},
                       {"RECEIVE_DATE", h.received},
                       {"REPORT_DATE", h.reported}});
    }

    void addItem(const char* trNo, const QString& code, const char* flag, int n) {
        insertRow(t.db(), "pap_lab_sub",
                  {{"TRAN_NO", QStringLiteral("I%1").arg(n, 3, 10, QLatin1Char('0'))},
                   {"TR_NO", trNo},
                   {"CATE_TYPE", "CATE_2"},
                   {"CATE_SUB", code},
                   {"SELECT_FLAG", flag}});
    }

    static LabQualityRun january(const char* lab = "") {
        return LabQualityRun{"คุณภาพ", QDate(2024, 1, 1), QDate(2024, 1, 31), lab};
    }
    // The cells of a line as one text, the cells apart by " | ".
    static QString joined(const QVector<QualityCell>& cells) {
        QStringList texts;
        for (const QualityCell& c : cells)
            texts << c.text;
        return texts.join(" | ");
    }
    QStringList cytoNos(const SearchStatement& s) {
        SearchResult r;
        r.open(t.db(), s, LabQuality::resultFields(), LabQuality::resultTexts(t.dm()));
        r.fetchAll();
        QStringList out;
        for (qsizetype i = 0; i < r.fetched(); ++i)
            out << r.row(i).text("CYTO_NO");
        return out;
    }

    TestDb t;
    ScriptedInteraction ui;
};

TEST(TurnaroundDays, MedianAndNinetiethPercentile) {
    struct Case {
        std::vector<int> days;
        std::optional<double> median, p90;
    };
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{5}, 5, 5},
        {{2, 1}, 1.5, 2},
        {{3, 1, 2}, 2, 3},
        {{0, 0, 0, 9}, 0, 9},
        // Ten results: the ninth is the 90th percentile; eleven: the tenth (rank ceil 9.9).
        {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 5.5, 9},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 6, 10},
        // A negative count is no turnaround.
        {{-1, 4}, 4, 4},
    };
    for (const Case& c : cases) {
        TurnaroundDays d;
        for (int day : c.days)
            d.add(day);
        SCOPED_TRACE(testing::PrintToString(c.days));
        EXPECT_EQ(d.median(), c.median);
        EXPECT_EQ(d.percentile90(), c.p90);
    }
}

TEST(QualityReferences, FiguresOutsideTheirRange) {
    using M = QualityMeasure;
    const struct {
        M measure;
        double value;
        bool outside;
    } cases[] = {
        {M::UnsatisfactoryRate, 5.0, false},
        {M::UnsatisfactoryRate, 5.01, true},
        {M::UnsatisfactoryRate, 5.004, false},
        {M::AscRate, 1.99, true},
        {M::AscRate, 2.0, false},
        {M::AscRate, 5.0, false},
        {M::AscRate, 5.01, true},
        {M::AscSilRatio, 3.0, false},
        {M::AscSilRatio, 3.01, true},
        {M::TurnaroundMedian, 7, false},
        {M::TurnaroundMedian, 7.5, true},
        {M::TurnaroundP90, 14, false},
        {M::TurnaroundP90, 15, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outsideReference(c.measure, c.value), c.outside)
            << int(c.measure) << " " << c.value;
}

TEST_F(LabQualityTest, FiguresPerLevelCountedByHand) {
    LabQualityFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(january()));
    EXPECT_EQ(form.criteriaLine(), "วันที่รายงานผล ตั้งแต่วันที่ 01 ม.ค. 2567 ถึงวันที่ 31 ม.ค. 2567  ");
    const struct {
        QualityLevel level;
        QStringList rows;
    } levels[] = {
        {QualityLevel::Laboratory,
         {"รพ.ขอนแก่น | 5 | 20.00 * | 20.00 | 60.00 | 0.00 | 40.00 * | 1.00:1 | 6.5 | 26 * | 1",
          "ห้องแล็บเอกชน | 5 | 0.00 | 60.00 | 20.00 | 20.00 | 20.00 * | - | 2.5 | 12 | 1"}},
        {QualityLevel::Screener,
         {"สมใจ | 5 | 20.00 * | 20.00 | 60.00 | 0.00 | 40.00 * | 1.00:1 | 6.5 | 26 * | 1",
          "อรุณี | 4 | 0.00 | 75.00 | 25.00 | 0.00 | 25.00 * | - | 2 | 3 | 1",
          "ไม่ระบุ | 1 | 0.00 | 0.00 | 0.00 | 100.00 | 0.00 * | - | 12 * | 12 | 0"}},
        {QualityLevel::Cytotechnologist,
         {"กานดา | 3 | 0.00 | 66.67 | 33.33 | 0.00 | 33.33 * | - | 2 | 3 | 0",
          "ไม่ระบุ | 7 | 14.29 * | 28.57 | 42.86 | 14.29 | 28.57 * | 1.00:1 | 8 * | 26 * | 2"}},
        // An empty code and NULL are both "none".
        {QualityLevel::Pathologist,
         {"ปกรณ์ | 2 | 0.00 | 0.00 | 50.00 | 50.00 | 50.00 * | - | 6.5 | 12 | 0",
          "ไม่ระบุ | 8 | 12.50 * | 50.00 | 37.50 | 0.00 | 25.00 * | 1.00:1 | 4 | 26 * | 2"}},
    };
    for (const auto& l : levels) {
        form.setLevel(l.level);
        SCOPED_TRACE(form.levelTitle(l.level).toStdString());
        QStringList rows;
        for (const QVector<QualityCell>& r : form.rows())
            rows << joined(r);
        EXPECT_EQ(rows, l.rows);
        // Every level closes with the same total: days 1 2 2 3 5 8 12 26.
        EXPECT_EQ(joined(form.totalLine()),
                  "รวม | 10 | 10.00 * | 40.00 | 40.00 | 10.00 | 30.00 * | 1.50:1 | 4 | 26 * | 2");
    }
    EXPECT_EQ(joined(form.referenceLine()),
              "ค่าอ้างอิงที่ใช้ทั่วไป |  | ไม่เกิน 5% |  |  |  | 2-5% | ไม่เกิน 3:1 | ไม่เกิน 7 วัน | "
              "ไม่เกิน 14 วัน | ");
    EXPECT_TRUE(form.totalLine()[2].marked);
    EXPECT_FALSE(form.totalLine()[3].marked);
    EXPECT_TRUE(ui.shown.isEmpty());
}

// Every grade of squamous intraepithelial lesion is a SIL, the one whose grade was not set (241)
// too; a carcinoma is not. A result counts once on each side whatever its number of items.
TEST(LabQualitySil, EveryGradeOfLesionCountsOnce) {
    TestDb t;
    t.setUpSite();
    const struct {
        const char* no;
        QStringList items;
    } results[] = {
        {"A", {"211"}},        {"B", {"212"}}, {"C", {"211", "241"}},
        {"D", {"221", "241"}}, {"E", {"251"}},
    };
    int item = 0;
    for (const auto& r : results) {
        insertRow(t.db(), "pap_lab",
                  {{"TRAN_NO", QStringLiteral("C-%1").arg(r.no)},
                   {"TR_NO", r.no},
                   {"HOSPITAL_LAB_CODE", "L1"},
                   {"REPORT_DATE", "2024-01-10"},
                   {"ADEQUACY", "010"},
                   {"CATE", "200"}});
        for (const QString& code : r.items)
            insertRow(t.db(), "pap_lab_sub",
                      {{"TRAN_NO", QStringLiteral("I%1").arg(++item)},
                       {"TR_NO", r.no},
                       {"CATE_TYPE", "CATE_2"},
                       {"CATE_SUB", code},
                       {"SELECT_FLAG", "Y"}});
    }
    const QualityTables tables = LabQuality(t.dm(), {"", {}, {}, ""}).figures();
    EXPECT_EQ(tables.total.asc, 3);
    EXPECT_EQ(tables.total.sil, 2);
    EXPECT_EQ(LabQualityFormLogic::cells(tables.total)[7].text, "1.50:1");
}

TEST_F(LabQualityTest, PeriodEndsAndTheLaboratory) {
    struct Case {
        LabQualityRun run;
        QString criteria;
        qint64 results;
        qint64 undated;
    };
    const Case cases[] = {
        {january(), "วันที่รายงานผล ตั้งแต่วันที่ 01 ม.ค. 2567 ถึงวันที่ 31 ม.ค. 2567  ", 10, 2},
        // The last day is whole; a result without a report date only counts with every date.
        {{"", {}, {}, ""}, "", 13, 3},
        {{"", QDate(2024, 1, 31), {}, ""}, "วันที่รายงานผล ตั้งแต่วันที่ 31 ม.ค. 2567  ", 2, 0},
        {{"", {}, QDate(2023, 12, 31), ""}, "วันที่รายงานผล ถึงวันที่ 31 ธ.ค. 2566  ", 1, 0},
        {january("L1"),
         "วันที่รายงานผล ตั้งแต่วันที่ 01 ม.ค. 2567 ถึงวันที่ 31 ม.ค. 2567  ห้องปฏิบัติการ "
         "รพ.ขอนแก่น   ",
         5, 1},
        // A laboratory not on the register is named by its code; a quote is a value.
        {{"", {}, {}, "x' OR '1'='1"}, "ห้องปฏิบัติการ x' OR '1'='1   ", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criteria.toStdString());
        LabQuality a(t.dm(), c.run);
        EXPECT_EQ(a.criteriaLine(), c.criteria);
        const QualityTables tables = a.figures();
        EXPECT_EQ(tables.total.results, c.results);
        EXPECT_EQ(tables.total.undated, c.undated);
        EXPECT_EQ(cytoNos(a.resultsOf(QualityLevel::Laboratory, nullptr)).size(), c.results);
    }
}

TEST_F(LabQualityTest, ResultsBehindARow) {
    LabQualityFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(january()));
    const struct {
        QualityLevel level;
        int row;
        QString title;
        QStringList results;
    } cases[] = {
        // By report date.
        {QualityLevel::Laboratory,
         1,
         "ห้องปฏิบัติการ : ห้องแล็บเอกชน",
         {"R10", "R08", "R06", "R07", "R09"}},
        {QualityLevel::Screener, 2, "Screener : ไม่ระบุ", {"R10"}},
        {QualityLevel::Pathologist,
         1,
         "Pathologist : ไม่ระบุ",
         {"R01", "R02", "R08", "R03", "R06", "R07", "R05", "R04"}},
    };
    for (const auto& c : cases) {
        form.setLevel(c.level);
        ASSERT_TRUE(form.showResultsOf(c.row));
        EXPECT_EQ(form.drillDownTitle(), c.title);
        form.drillDown().fetchAll();
        QStringList got;
        for (qsizetype i = 0; i < form.drillDown().fetched(); ++i)
            got << form.drillDown().row(i).text("CYTO_NO");
        EXPECT_EQ(got, c.results);
    }
    // The texts of a result row: its days, its category with the chosen items.
    form.setLevel(QualityLevel::Laboratory);
    EXPECT_EQ(form.drilledRow(), -1);
    ASSERT_TRUE(form.showResultsOf(0));
    const SearchRow& r2 = form.drillDown().row(1);
    EXPECT_EQ(r2.text("full_name"), "นางR02 ทดสอบ");
    EXPECT_EQ(r2.value("days").toInt(), 5);
    EXPECT_EQ(r2.text("result"), "Epithelial cell abnormalities : ASC-US ,ASC-H");
    EXPECT_TRUE(form.drillDown().row(3).value("days").isNull());  // R05
    EXPECT_FALSE(form.showResultsOf(2));
}

TEST_F(LabQualityTest, ARangeTheWrongWayRoundIsRefused) {
    LabQualityFormLogic form(t.dm(), ui);
    LabQualityRun run = january();
    std::swap(run.from, run.to);
    EXPECT_FALSE(form.run(run));
    EXPECT_FALSE(form.hasRun());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().kind, "dlg1");
    EXPECT_EQ(ui.last().tone, MessageTone::Red);
    EXPECT_EQ(ui.last().text, "วันที่เริ่มต้นอยู่หลังวันที่สิ้นสุด โปรดตรวจสอบ");
}

TEST(LabQualityArguments, TheScreenReadsItsArguments) {
    const struct {
        screens::LabQualityForm::Args args;
        QDate from, to;
        QString lab, title;
    } cases[] = {
        {{.from = QDate(2024, 1, 1), .to = QDate(2024, 3, 31), .lab = "L1", .title = "ก"},
         {2024, 1, 1},
         {2024, 3, 31},
         "L1",
         "ก"},
        {{}, {}, {}, "", "คุณภาพห้องปฏิบัติการเซลล์วิทยา"},
        {{.to = QDate(2024, 3, 31)}, {}, {2024, 3, 31}, "", "คุณภาพห้องปฏิบัติการเซลล์วิทยา"},
        // One end only: the other side stays open.
        {{.from = QDate(2024, 1, 1)}, {2024, 1, 1}, {}, "", "คุณภาพห้องปฏิบัติการเซลล์วิทยา"},
    };
    for (const auto& c : cases) {
        const LabQualityRun run = labQualityRunOf(c.args);
        EXPECT_EQ(run.from, c.from);
        EXPECT_EQ(run.to, c.to);
        EXPECT_EQ(run.lab, c.lab);
        EXPECT_EQ(run.title, c.title);
    }
}

TEST_F(LabQualityTest, CsvPrintoutAndChart) {
    LabQualityFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(january()));
    form.setLevel(QualityLevel::Screener);
    const QVector<QStringList> lines = form.csvLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0].first(), "Screener");
    EXPECT_EQ(lines[4].join(","), "รวม,10,10.00 *,40.00,40.00,10.00,30.00 *,1.50:1,4,26 *,2");
    EXPECT_EQ(lines[5][2], "ไม่เกิน 5%");

    const ChartData median = form.chart(QualityChart::TurnaroundMedian);
    EXPECT_EQ(median.labels, QStringList({"สมใจ", "อรุณี", "ไม่ระบุ"}));
    EXPECT_EQ(median.values, QVector<double>({6.5, 2, 12}));
    const ChartData unsatisfactory = form.chart(QualityChart::UnsatisfactoryRate);
    EXPECT_EQ(unsatisfactory.values, QVector<double>({20, 0, 0}));
    form.setLevel(QualityLevel::Pathologist);  // 1 in 8: 12.5
    EXPECT_EQ(form.chart(QualityChart::UnsatisfactoryRate).values, QVector<double>({0, 12.5}));
    form.setLevel(QualityLevel::Cytotechnologist);  // 1 in 7, as the table rounds it
    EXPECT_EQ(form.chart(QualityChart::UnsatisfactoryRate).values, QVector<double>({0, 14.29}));
    form.setLevel(QualityLevel::Screener);

    const QStringList page = ReportLayout::of(form.printout(false)).texts();
    for (const QString& text :
         {QStringLiteral("คุณภาพ"), QStringLiteral("แยกตาม Screener"), QStringLiteral("อรุณี"),
          QStringLiteral("26 *"), QStringLiteral("ค่าอ้างอิงที่ใช้ทั่วไป"), QStringLiteral("ไม่เกิน 14 วัน"),
          LabQualityFormLogic::markLegend()})
        EXPECT_TRUE(page.contains(text)) << text.toStdString();

    ASSERT_TRUE(form.showResultsOf(1));
    const QStringList results = ReportLayout::of(form.printout(true)).texts();
    EXPECT_TRUE(results.contains("Screener : อรุณี"));
    for (const char* no : {"R06", "R07", "R08", "R09"})
        EXPECT_TRUE(results.contains(no)) << no;
    EXPECT_FALSE(results.contains("R01"));
    EXPECT_TRUE(results.contains("4"));
}

TEST_F(LabQualityTest, NoResultsInThePeriod) {
    LabQualityFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run({"", QDate(2030, 1, 1), QDate(2030, 12, 31), ""}));
    EXPECT_TRUE(form.rows().isEmpty());
    EXPECT_EQ(joined(form.totalLine()),
              "รวม | 0 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | - | - | - | 0");
    EXPECT_TRUE(form.chart(QualityChart::TurnaroundMedian).isEmpty());
    EXPECT_TRUE(ReportLayout::of(form.printout(false)).texts().contains("ไม่มีข้อมูลตามเงื่อนไขที่เลือก"));
}

// velmora-admin report: a level of the laboratory quality as the form's CSV.
TEST_F(LabQualityTest, AsCsvWithoutAScreen) {
    QProcess admin;
    admin.start(VELMORA_ADMIN_TOOL, {"report", t.path(), "lab_quality_screener", "--from",
                                     "01/01/2567", "--to", "31/01/2567", "--lab", "L2"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(admin.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"Screener,จำนวนผล,Unsatisfactory (%),NILM (%),ECA (%),มะเร็งชนิดอื่น "
                           "(%),ASC (%),ASC:SIL,วันรอผล มัธยฐาน,วันรอผล P90,ไม่ครบวันที่",
                           "อรุณี,4,0.00,75.00,25.00,0.00,25.00 *,-,2,3,1",
                           "ไม่ระบุ,1,0.00,0.00,0.00,100.00,0.00 *,-,12 *,12,0",
                           "รวม,5,0.00,60.00,20.00,20.00,20.00 *,-,2.5,12,1",
                           "ค่าอ้างอิงที่ใช้ทั่วไป,,ไม่เกิน 5%,,,,2-5%,ไม่เกิน 3:1,ไม่เกิน 7 วัน,"
                           "ไม่เกิน 14 วัน,"}));

    admin.start(VELMORA_ADMIN_TOOL, {"report", t.path(), "lab_quality_nurse"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    EXPECT_EQ(admin.exitCode(), 2);
}

TEST_F(LabQualityTest, TheWindowShowsEachLevelAsItsCsv) {
    LabQualityForm form(t.dm(), ui);
    EXPECT_EQ(form.windowTitle(), "คุณภาพห้องปฏิบัติการเซลล์วิทยา");
    ASSERT_TRUE(form.run(january()));
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, 60000));
    EXPECT_EQ(form.heading()->text(), "คุณภาพ");
    EXPECT_EQ(form.criteria()->text(), form.logic().criteriaLine());
    // The grid says what the CSV says, level by level; marked figures in red.
    const auto tableTexts = [](QTableWidget* g) {
        QVector<QStringList> out;
        QStringList titles;
        for (int c = 0; c < g->columnCount(); ++c)
            titles << g->horizontalHeaderItem(c)->text().replace('\n', ' ');
        out << titles;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < g->columnCount(); ++c)
                row << g->item(r, c)->text();
            out << row;
        }
        return out;
    };
    // With the laboratory level, the HPV DNA table under a line of its own.
    const auto gridTexts = [&] {
        QVector<QStringList> out = tableTexts(form.table());
        if (form.hpvTable()->isVisible())
            out << QStringList() << QStringList{LabQualityFormLogic::hpvTitle()}
                << tableTexts(form.hpvTable());
        return out;
    };
    for (int tab = 0; tab < 4; ++tab) {
        form.levels()->setCurrentIndex(tab);
        EXPECT_EQ(form.hpvTable()->isVisible(), tab == 0);
        EXPECT_EQ(gridTexts(), form.logic().csvLines()) << tab;
    }
    form.levels()->setCurrentIndex(1);
    EXPECT_EQ(form.levels()->tabText(1), "แยกตาม Screener");
    EXPECT_EQ(form.table()->item(0, 2)->foreground().color(), QColor(Qt::red));  // 20.00 *
    EXPECT_NE(form.table()->item(1, 2)->foreground().color(), QColor(Qt::red));  // 0.00

    // A row's results below; printed on choice; the choice dismissed prints nothing.
    form.table()->setCurrentCell(1, 0);
    EXPECT_EQ(form.drillDown()->view()->model()->rowCount(), 4);
    form.choosePrintLevel = [] { return std::optional<bool>(true); };
    form.printButton()->click();
    ASSERT_EQ(ui.reports.size(), 1);
    EXPECT_TRUE(ReportLayout::of(ui.reports[0]).texts().contains("Screener : อรุณี"));
    form.choosePrintLevel = [] { return std::optional<bool>(); };
    form.printButton()->click();
    EXPECT_EQ(ui.reports.size(), 1);

    const QString path = t.dir() + "/screeners.csv";
    ui.answer(path);
    form.csvButton()->click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("อรุณี,4,0.00,75.00,25.00"));
}

// The HPV DNA table: per testing laboratory, invalid rate, genotype shares of the valid results,
// turnaround median and P90 over an even (L1) and an odd (L2) count.
TEST_F(LabQualityTest, HpvTestsPerLaboratoryCountedByHand) {
    const struct {
        LabQualityRun run;
        QStringList rows;
        QString total;
    } cases[] = {
        {january(),
         {"รพ.ขอนแก่น | 5 | 20.00 * | 25.00 | 0.00 | 50.00 | 6.5 | 26 * | 1",
          "L2 | 4 | 0.00 | 0.00 | 25.00 | 0.00 | 2 | 3 | 1",
          "ไม่ระบุ | 1 | 0.00 | 0.00 | 0.00 | 0.00 | 12 | 12 | 0"},
         // Days 1 2 2 3 5 8 12 26.
         "รวม | 10 | 10.00 * | 11.11 | 11.11 | 22.22 | 4 | 26 * | 2"},
        {january("L2"),
         {"L2 | 4 | 0.00 | 0.00 | 25.00 | 0.00 | 2 | 3 | 1"},
         "รวม | 4 | 0.00 | 0.00 | 25.00 | 0.00 | 2 | 3 | 1"},
        // Every date: the tests either side of the month too; the pending ones never.
        {{"", {}, {}, "L1"},
         // Days 1 2 2 5 8 26.
         {"รพ.ขอนแก่น | 7 | 28.57 * | 20.00 | 0.00 | 40.00 | 3.5 | 26 * | 1"},
         "รวม | 7 | 28.57 * | 20.00 | 0.00 | 40.00 | 3.5 | 26 * | 1"},
        {{"", QDate(2030, 1, 1), QDate(2030, 1, 31), ""},
         {},
         "รวม | 0 | 0.00 | 0.00 | 0.00 | 0.00 | - | - | 0"},
    };
    for (const auto& c : cases) {
        LabQualityFormLogic form(t.dm(), ui);
        ASSERT_TRUE(form.run(c.run));
        SCOPED_TRACE(form.criteriaLine().toStdString());
        QStringList rows;
        for (const QVector<QualityCell>& r : form.hpvRows())
            rows << joined(r);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(joined(form.hpvTotalLine()), c.total);
    }
    EXPECT_EQ(joined(LabQualityFormLogic::hpvReferenceLine()),
              "ค่าอ้างอิงที่ใช้ทั่วไป |  | ไม่เกิน 3% |  |  |  |  | ไม่เกิน 14 วัน | ");
    const struct {
        QualityMeasure measure;
        double value;
        bool outside;
    } edges[] = {{QualityMeasure::HpvInvalidRate, 3.0, false},
                 {QualityMeasure::HpvInvalidRate, 3.01, true},
                 {QualityMeasure::HpvTurnaroundP90, 14, false},
                 {QualityMeasure::HpvTurnaroundP90, 15, true}};
    for (const auto& e : edges)
        EXPECT_EQ(outsideReference(e.measure, e.value), e.outside) << e.value;
}

// The laboratory level's CSV and printout carry the HPV table; the readers' levels do not.
TEST_F(LabQualityTest, HpvTableInTheLaboratoryCsvAndPrintout) {
    QProcess admin;
    admin.start(VELMORA_ADMIN_TOOL, {"report", t.path(), "lab_quality", "--from", "01/01/2567",
                                     "--to", "31/01/2567", "--lab", "L2"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(admin.readAllStandardOutput()).split('\n');
    const qsizetype title = lines.indexOf("HPV DNA แยกตามห้องปฏิบัติการที่ตรวจ");
    ASSERT_GT(title, 0);
    EXPECT_EQ(lines[title - 1], "");
    EXPECT_EQ(lines.mid(title + 1, 4),
              (QStringList{"ห้องปฏิบัติการ,จำนวนการตรวจ,Invalid (%),HPV 16 (%),HPV 18 (%),HR อื่น "
                           "(%),วันรอผล มัธยฐาน,วันรอผล P90,ไม่ครบวันที่",
                           "L2,4,0.00,0.00,25.00,0.00,2,3,1", "รวม,4,0.00,0.00,25.00,0.00,2,3,1",
                           "ค่าอ้างอิงที่ใช้ทั่วไป,,ไม่เกิน 3%,,,,,ไม่เกิน 14 วัน,"}));

    LabQualityFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(january()));
    const QStringList page = ReportLayout::of(form.printout(false)).texts();
    for (const QString& text :
         {LabQualityFormLogic::hpvTitle(), QStringLiteral("Invalid"), QStringLiteral("L2"),
          QStringLiteral("20.00 *"), QStringLiteral("ไม่เกิน 3%"), LabQualityFormLogic::hpvNotes()})
        EXPECT_TRUE(page.contains(text)) << text.toStdString();
    form.setLevel(QualityLevel::Screener);
    EXPECT_FALSE(
        ReportLayout::of(form.printout(false)).texts().contains(LabQualityFormLogic::hpvTitle()));
    EXPECT_FALSE(form.csvLines().contains(QStringList{LabQualityFormLogic::hpvTitle()}));
}

}  // namespace
