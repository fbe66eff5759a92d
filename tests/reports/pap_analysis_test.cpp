// The figures of the request analyses on a fixture counted by hand: three women of the area
// (one registered twice), two from outside, five requests.
#include "platform/SearchResult.h"
#include "platform/SqlQuery.h"
#include "reports/PapAnalysis.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Builds one pap_tran row. FIRST_NAME repeats the request number, so each request's name is its
// own number. The reason is a QVariant so a case can pass a null (R1, R4), an empty string (R5) or
// a code.
QVariantMap request(const char* no, const char* id, int age, const char* obtained, const char* unit,
                    const char* perform, const QVariant& reason) {
    return {{"TR_NO", no},
            {"ID_NO", id},
            {"AGE", age},
            {"OBTAIN_DATE", obtained},
            {"HOSPITAL_CODE", unit},
            {"PERFORM_CODE", perform},
            {"CHECKUP_OTHER_CODE", reason},
            {"FIRST_NAME", no}};
}

// gtest builds a new fixture for each test, so every test starts from the same hand-counted
// database held in t.
class PapReports : public ::testing::Test {
protected:
    // Seeds the site, one unit, staff codes, four population rows, five requests and two lab
    // results, then reloads the codes once all setup rows are in.
    PapReports() {
        t.setUpSite();
        insertRow(t.db(), "id_hospital", {{"CODE", "H1"}, {"TITLE", "รพ.สต."}, {"NAME", "บ้านสวน"}});
        // The ID_LOCK value sets each lab code's role as the staff cases read it. S1 ('1') is
        // counted under pap_list6 and C1 ('2') under pap_list7; R1's CYTO_CODE S1 is not counted
        // under pap_list7.
        for (const auto& [type, code, desc, lock] :
             {std::tuple{"PER_CODE", "P1", "สมหญิง", ""}, std::tuple{"PER_CODE", "P2", "กมลา", ""},
              std::tuple{"LAB_CODE", "S1", "สุดา", "1"}, std::tuple{"LAB_CODE", "C1", "ชไม", "2"}})
            insertRow(t.db(), "id_setup",
                      {{"ID_TYPE", type}, {"ID_CODE", code}, {"ID_DESC", desc}, {"ID_LOCK", lock}});
        // The area: woman 1 (35), woman 2 (40, registered twice), woman 5 (50, no request).
        for (const auto& [pop, id, age, born] :
             {std::tuple{"POP-1", "1", 35, "2532"}, std::tuple{"POP-2", "2", 40, "2527"},
              std::tuple{"POP-3", "2", 40, "2527"}, std::tuple{"POP-5", "5", 50, "2517"}})
            insertRow(t.db(), "pop_tran",
                      {{"POP_NO", pop}, {"ID_NO", id}, {"AGE", age}, {"BIRTH_YEAR", born}});
        // Woman 1 has two requests, R1 in March and R2 in June. R3 is woman 2's, at unit H2, which
        // has no id_hospital row. R4 (41) and R5 (45) come from outside the area, have no taker
        // and have no or an empty reason.
        insertRow(t.db(), "pap_tran", request("R1", "1", 35, "2024-03-05", "H1", "P1", QVariant()));
        insertRow(t.db(), "pap_tran", request("R2", "1", 35, "2024-06-10", "H1", "P1", "2"));
        insertRow(t.db(), "pap_tran", request("R3", "2", 40, "2024-06-01", "H2", "P2", "99"));
        insertRow(t.db(), "pap_tran", request("R4", "3", 41, "2024-06-02", "H1", "", QVariant()));
        insertRow(t.db(), "pap_tran", request("R5", "4", 45, "2023-12-31", "H1", "", ""));
        // Only R1 and R3 get a lab result, so two of the five requests have one.
        insertRow(t.db(), "pap_lab",
                  {{"TRAN_NO", "L1"},
                   {"TR_NO", "R1"},
                   {"REPORT_DATE", "2024-03-20"},
                   {"SCREENER_CODE", "S1"},
                   {"CYTO_CODE", "S1"}});
        insertRow(t.db(), "pap_lab",
                  {{"TRAN_NO", "L3"},
                   {"TR_NO", "R3"},
                   {"REPORT_DATE", "2024-06-05"},
                   {"SCREENER_CODE", "S1"},
                   {"CYTO_CODE", "C1"}});
        // Reloaded after the setup rows are inserted, so the codes are read with P1, P2, S1 and C1
        // in place.
        t.dm().codes().reload();
    }

    // reportYear is a Buddhist-era year: 2567 is 2024 + 543, the year the fixture's 2024 dates
    // fall in. The criteria default to none, so all five requests are in.
    PapAnalysis analysis(const char* report, PapCriteria c = {}, int year = 2567) {
        PapReportRun run;
        run.reportName = QString::fromLatin1(report);
        run.reportTitle = "รายงาน";
        run.reportYear = year;
        run.criteria = c;
        return PapAnalysis(t.dm(), run);
    }
    // Runs a statement to the end and keeps only the request numbers, sorted, so the comparisons
    // do not depend on the query's row order.
    QStringList requests(const SearchStatement& s) {
        SearchResult r;
        r.open(t.db(), s);
        r.fetchAll();
        QStringList out;
        for (qsizetype i = 0; i < r.fetched(); ++i)
            out << r.row(i).text("TR_NO");
        out.sort();
        return out;
    }
    // Reads one field of every summary row as text, so counts are compared as strings such as "2"
    // and an absent percentage as "".
    static QStringList column(const SummaryTable& table, const char* field) {
        QStringList out;
        for (const SummaryRow& row : table.rows)
            out << row.value(QString::fromLatin1(field)).toString();
        return out;
    }

    TestDb t;
};

// The criteria line of each report and, for pap_list1 only, the request counts under the same
// criteria.
TEST_F(PapReports, TheCriteriaLineAndTheConditions) {
    PapCriteria dates;
    dates.allDates = false;
    dates.dateFrom = QDate(2024, 6, 1);
    dates.dateTo = QDate(2024, 6, 10);
    PapCriteria all = dates;
    all.hospital = "H1";
    all.perform = "P1";
    all.allRead = false;
    all.readFrom = all.readTo = QDate(2024, 3, 20);
    all.labHospital = "NOWHERE";
    all.screener = "S1";
    all.patho = "C1";
    struct Case {
        PapCriteria criteria;
        const char* report;
        QString line;
        qint64 total, withResult;
    };
    // 1 to 10 June, both ends included, leaves R2 (10 June), R3 (1 June) and R4 (2 June), and only
    // R3 has a result. With all criteria, H1 and P1 in that span leave R2, which has no lab
    // result, so 0. The lab unit NOWHERE has no id_hospital row and shows as a bare ",".
    const Case cases[] = {
        {{}, "pap_list1", "", 5, 2},
        {dates, "pap_list1", "วันที่ป้ายเสมียร์ ตั้งแต่วันที่ 01 มิ.ย. 2567 ถึงวันที่ 10 มิ.ย. 2567  ", 3, 1},
        {all, "pap_list1",
         "วันที่ป้ายเสมียร์ ตั้งแต่วันที่ 01 มิ.ย. 2567 ถึงวันที่ 10 มิ.ย. 2567  "
         "สถานบริการป้ายเสมียร์ บ้านสวน,รพ.สต.   ผู้ป้ายเสมียร์ สมหญิง   "
         "วันที่อ่านผล ตั้งแต่วันที่ 20 มี.ค. 2567 ถึงวันที่ 20 มี.ค. 2567  "
         "สถานบริการอ่านผล ,   Screener สุดา   Pathologist ชไม   ",
         0, 0},
        {all, "pap_refer",
         "วันที่ส่งต่อ ตั้งแต่วันที่ 01 มิ.ย. 2567 ถึงวันที่ 10 มิ.ย. 2567  "
         "สถานพยาบาลที่ส่งต่อ บ้านสวน,รพ.สต.   ",
         0, 0},
        {all, "pap_fu",
         "วันที่ได้รับการรักษา ตั้งแต่วันที่ 01 มิ.ย. 2567 ถึงวันที่ 10 มิ.ย. 2567  "
         "สถานพยาบาลที่ไปรักษาต่อ บ้านสวน,รพ.สต.   ",
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const PapAnalysis a = analysis(c.report, c.criteria);
        EXPECT_EQ(a.criteriaLine(), c.line);
        // The other reports are checked only for their criteria line.
        if (QString::fromLatin1(c.report) == "pap_list1") {
            const PapAnalysis::RequestCounts n = a.requestCounts();
            EXPECT_EQ(n.total, c.total);
            EXPECT_EQ(n.withResult, c.withResult);
        }
    }
    EXPECT_EQ(requests(analysis("pap_list1", dates).requestList()),
              (QStringList{"R2", "R3", "R4"}));
}

// MNUM counts requests per band: woman 1's R1 and R2 make 2 at 35. Band 45 holds R5, from outside,
// so OUTGRP is 1 there. The bands add up to 2 + 1 + 1 = 4.
TEST_F(PapReports, AgeBandsInAndOutOfTheArea) {
    const PapAnalysis a = analysis("pap_list2");
    const SummaryTable t = a.ageBands();
    // R4 (41) is in no band; woman 2, registered twice, counts once and in the area.
    EXPECT_EQ(column(t, "AGE_DESC"), (QStringList{"35 ปี", "40 ปี", "45 ปี"}));
    EXPECT_EQ(column(t, "MNUM"), (QStringList{"2", "1", "1"}));
    EXPECT_EQ(column(t, "INGRP"), (QStringList{"2", "1", "0"}));
    EXPECT_EQ(column(t, "OUTGRP"), (QStringList{"0", "0", "1"}));
    EXPECT_EQ(t.sumA + t.sumB, 4);
    EXPECT_EQ(requests(a.requestsOf(t.rows[0])), (QStringList{"R1", "R2"}));

    PapAnalysis byCount = analysis("pap_list2");
    // orderField is set on the analysis's own run and read by the next ageBands call. Ordered by
    // OUTGRP (0, 0, 1), the bands keep their order. By MNUM (2, 1, 1), 35 goes last and 40 stays
    // ahead of 45.
    byCount.run().orderField = "OUTGRP";
    EXPECT_EQ(column(byCount.ageBands(), "AGE_DESC"), (QStringList{"35 ปี", "40 ปี", "45 ปี"}));
    byCount.run().orderField = "MNUM";
    EXPECT_EQ(column(byCount.ageBands(), "AGE_DESC"), (QStringList{"40 ปี", "45 ปี", "35 ปี"}));
}

// mpop counts population rows, so woman 2, registered twice, gives 2 in her band while she is
// screened once. The share is 1 of 1 = 100 and 1 of 2 = 50, woman 5's band gives 0 of 1 = 0, and
// it is empty where nobody lives. sumA is the population (1 + 2 + 1 = 4) and sumB the women
// screened (2).
TEST_F(PapReports, AgeBandsWithinTheArea) {
    const PapAnalysis a = analysis("pap_list2_2");
    const SummaryTable t = a.ageBandsInArea();
    ASSERT_EQ(t.rows.size(), 7);  // every band, also the empty ones
    EXPECT_EQ(column(t, "MNUM"), (QStringList{"0", "1", "1", "0", "0", "0", "0"}));
    EXPECT_EQ(column(t, "mpop"), (QStringList{"0", "1", "2", "0", "1", "0", "0"}));
    EXPECT_EQ(column(t, "mpercent"), (QStringList{"", "100", "50", "", "0", "", ""}));
    EXPECT_EQ(t.sumA, 4);
    EXPECT_EQ(t.sumB, 2);
    EXPECT_EQ(requests(a.requestsOf(t.rows[1])), (QStringList{"R1", "R2"}));

    // The criteria apply to the requests before each woman is reduced to one row.
    PapCriteria june;
    // June and unit H2 leave only R3, so woman 2's band counts 1. Woman 1, whose June request R2
    // is at H1, drops out.
    june.allDates = false;
    june.dateFrom = QDate(2024, 6, 1);
    june.dateTo = QDate(2024, 6, 30);
    june.hospital = "H2";
    EXPECT_EQ(column(analysis("pap_list2_2", june).ageBandsInArea(), "MNUM"),
              (QStringList{"0", "0", "1", "0", "0", "0", "0"}));
}

// A null reason (R1, R4) and an empty one (R5) both fall under Checkup Screening, giving 3 of 5 =
// 60 per cent. Code 2 shows its name, and code 99 shows as its own code.
TEST_F(PapReports, ReasonsAddUpToTheRequests) {
    const PapAnalysis a = analysis("pap_list4");
    const SummaryTable t = a.reasons();
    EXPECT_EQ(t.totalCount, 5);
    EXPECT_EQ(column(t, "reason_full"),
              (QStringList{"Checkup Screening", "มีอาการผิดปกติทางนรีเวช", "99"}));
    EXPECT_EQ(column(t, "MNUM"), (QStringList{"3", "1", "1"}));
    EXPECT_EQ(column(t, "mpercent"), (QStringList{"60", "20", "20"}));
    EXPECT_EQ(requests(a.requestsOf(t.rows[0])), (QStringList{"R1", "R4", "R5"}));
    EXPECT_EQ(requests(a.requestsOf(t.rows[2])), (QStringList{"R3"}));
}

// Names sort within each role: กมลา (R3) comes before สมหญิง (R1, R2). S1 screened both L1 and L3,
// and C1 read L3 only.
TEST_F(PapReports, StaffWithinTheirRoleByName) {
    struct Case {
        const char* report;
        QStringList names, counts;
    };
    const Case cases[] = {
        {"pap_list5", {"กมลา", "สมหญิง"}, {"1", "2"}},
        {"pap_list6", {"สุดา"}, {"2"}},
        {"pap_list7", {"ชไม"}, {"1"}},  // R1's cytologist code is a screener's: not counted
        {"pap_list8", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const SummaryTable t = analysis(c.report).staff();
        EXPECT_EQ(column(t, "name"), c.names);
        EXPECT_EQ(column(t, "MNUM"), c.counts);
    }
    // sumA is 3, the requests with a taker. Asking for the empty code gives back the two requests
    // without one.
    const PapAnalysis takers = analysis("pap_list5");
    const SummaryTable t = takers.staff();
    EXPECT_EQ(t.sumA, 3);
    EXPECT_EQ(requests(takers.requestsOf(t.rows[1])), (QStringList{"R1", "R2"}));
    EXPECT_EQ(requests(takers.requestsOf({{"code", ""}})), (QStringList{"R4", "R5"}));
}

// Born in 2532, 2527 and 2517, the area's women are 35, 40 and 50 in 2567, so there are 3 targets,
// woman 2 counted once. Each woman's June request makes June's CNT 2, and 2 of 3 is 66.667 per
// cent.
TEST_F(PapReports, TheYearlySummaryCountsTheReportYearsTargets) {
    const PapAnalysis y2567 = analysis("pap_spec", {}, 2567);
    const SummaryTable t = y2567.yearlySummary();
    EXPECT_EQ(t.totalCount, 3);   // 35, 40 (registered twice, once) and 50 in 2567
    ASSERT_EQ(t.rows.size(), 1);  // woman 1 in June (her later request), woman 2 in June
    EXPECT_EQ(t.rows[0].value("month_full").toString(), "มิถุนายน 2567");
    EXPECT_EQ(t.rows[0].value("CNT").toInt(), 2);
    EXPECT_NEAR(t.rows[0].value("percent").toDouble(), 66.667, 0.001);
    EXPECT_EQ(y2567.yearlyHeading(t.totalCount), "รายงาน  เป้าหมายในพื้นที่ 3 คน");

    // A year earlier the same women are 34, 39 and 49: no target, and nobody screened.
    const SummaryTable t2566 = analysis("pap_spec", {}, 2566).yearlySummary();
    EXPECT_EQ(t2566.totalCount, 0);
    EXPECT_TRUE(t2566.rows.isEmpty());
    // With unit H1, woman 2's only request, R3 at H2, drops out, so June counts woman 1 alone.
    PapCriteria unit;
    unit.hospital = "H1";
    EXPECT_EQ(analysis("pap_spec", unit, 2567).yearlySummary().rows.value(0).value("CNT").toInt(),
              1);
}

}  // namespace

#include "records/Screens.h"
#include "reports/PapAnalysisFormLogic.h"
#include "scriptedinteraction.h"

namespace {

// Drives the form logic through an unknown name, a list, a staff summary with its drill-down and
// the yearly summary. Messages and dialogs go to the scripted interaction.
TEST_F(PapReports, TheFormRunsAReportAndGoesDown) {
    ScriptedInteraction ui;
    PapAnalysisFormLogic form(t.dm(), ui);
    PapReportRun run;
    run.reportName = "pap_list99";
    EXPECT_FALSE(form.runReport(run));  // no such report
    EXPECT_EQ(ui.last().text, "ไม่มีรายงานนี้");

    // The request list: counts in the footer, title clicks reorder it.
    run.reportName = "pap_list1";
    run.reportTitle = "รายชื่อผู้รับบริการ";
    ASSERT_TRUE(form.runReport(run));
    EXPECT_TRUE(form.isList());
    EXPECT_EQ(form.heading(), "รายชื่อผู้รับบริการ");
    EXPECT_EQ(form.footers().value("PAP_NO"), "5");
    // The report print carries the 5 requests, the 2 with a result, and 3, their difference.
    EXPECT_EQ(form.printCall(PrintLevel::Report).numbers, (QVector<qint64>{5, 2, 3}));
    // AGE sorts ascending, so R5 (45) ends at the last of the five rows. PAP_NO_OTHER is refused
    // as a sort field.
    ASSERT_TRUE(form.sortByField("AGE"));
    EXPECT_EQ(form.row(4).text("TR_NO"), "R5");        // 45, the oldest
    EXPECT_EQ(form.row(0).text("adeq_result"), ": ");  // no adequacy recorded: the bare ": "
    EXPECT_FALSE(form.sortByField("PAP_NO_OTHER"));
    // The request view opens with the number asked for, in mode All; openedWith reads its
    // arguments from the last interaction.
    form.showRequest("R3");
    const screens::RequestViewDialog::Args shown =
        openedWith<screens::RequestViewDialog>(ui.last());
    EXPECT_EQ(shown.trNo, "R3");
    EXPECT_EQ(shown.mode, screens::RequestViewDialog::Mode::All);

    // A staff summary: its column title, the footer, a drill-down and its print call.
    run.reportName = "pap_list5";
    ASSERT_TRUE(form.runReport(run));
    EXPECT_FALSE(form.isList());
    EXPECT_EQ(form.summaryColumns().first().title, "ผู้ป้ายเสมียร์");
    EXPECT_EQ(form.footers().value("MNUM"), "3");
    // Row 1 is สมหญิง, whose two requests R1 and R2 fill the drill-down and its print call.
    ASSERT_TRUE(form.showRequestsOf(1));
    form.drillDown().fetchAll();
    EXPECT_EQ(form.drillDown().fetched(), 2);
    const PapPrintCall level = form.printCall(PrintLevel::Requests);
    EXPECT_EQ(level.layout, PapLayout::RowRequests);
    EXPECT_EQ(level.groupLine, "ผู้ป้ายเสมียร์ : สมหญิง");
    EXPECT_EQ(level.numbers, (QVector<qint64>{2}));
    // Ordered by MNUM, กมลา (1) comes before สมหญิง (2).
    ASSERT_TRUE(form.sortByField("MNUM"));
    EXPECT_EQ(form.summary().rows.first().value("name").toString(), "กมลา");
    EXPECT_EQ(form.printCall(PrintLevel::Requests).layout,
              PapLayout::Staff);  // the level went with the new order

    // The yearly summary: its heading names the target, footers the share.
    run.reportName = "pap_spec";
    run.reportTitle = "สรุปผลงาน";
    run.reportYear = 2567;
    ASSERT_TRUE(form.runReport(run));
    EXPECT_EQ(form.heading(), "สรุปผลงาน  เป้าหมายในพื้นที่ 3 คน");
    // On screen the share is rounded to two places: 2 of 3 shows as 66.67.
    EXPECT_EQ(form.footers().value("CNT"), "2");
    EXPECT_EQ(form.footers().value("percent"), "66.67");
    // Its CSV carries the target under the totals, as the shares are of it.
    EXPECT_EQ(form.tableText(), (QVector<QStringList>{{"เดือน", "จำนวนผู้รับบริการ", "ผลงาน (%)"},
                                                      {"มิถุนายน 2567", "2", "66.67"},
                                                      {"รวม", "2", "66.67"},
                                                      {"เป้าหมายในพื้นที่", "3", ""}}));
    EXPECT_FALSE(form.showRequestsOf(0));  // no drill-down here

    // The footer share is sumB over sumA, 2 of 4 = 50.00, under the label for the whole target
    // group.
    run.reportName = "pap_list2_2";
    ASSERT_TRUE(form.runReport(run));
    EXPECT_EQ(form.footers().value("mpercent"), "50.00");
    EXPECT_EQ(form.footers().value("AGE_DESC"), "รวมกลุ่มเป้าหมาย");
}

}  // namespace

#include "platform/ui/BackgroundRead.h"
#include "platform/ui/LazyRowGrid.h"
#include "reports/ui/PapAnalysisForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

// The figures of a text: its numbers, thousands separators dropped.
QStringList figuresIn(const QString& text) {
    // A digit, then digits or commas, then an optional decimal part. The commas are removed, so
    // "1,234.5" gives "1234.5".
    static const QRegularExpression number(QStringLiteral("\\d[\\d,]*(?:\\.\\d+)?"));
    QStringList out;
    for (auto it = number.globalMatch(text); it.hasNext();)
        out << it.next().captured().remove(QLatin1Char(','));
    return out;
}

// The report run in its window, its figures read in the background waited for.
bool runAndWait(PapAnalysisForm& form, const PapReportRun& run) {
    // When run fails, the wait is skipped. Otherwise the window gets up to 60 seconds for its
    // background read, and a timeout also gives false.
    return form.run(run) && QTest::qWaitFor([&form] { return !form.busy(); }, 60000);
}

// A figure the window shows in its heading, its grid or its footer is in its CSV too.
TEST_F(PapReports, EveryCsvCarriesTheFiguresItsWindowShows) {
    // Only presence is checked: every figure shown must occur somewhere among the CSV's figures,
    // whatever its count or place.
    ScriptedInteraction ui;
    PapAnalysisForm form(t.dm(), ui);
    for (const QString& report : PapAnalysisFormLogic::reportNames()) {
        SCOPED_TRACE(report.toStdString());
        PapReportRun run;
        run.reportName = report;
        run.reportTitle = "รายงาน";
        run.reportYear = 2567;
        ASSERT_TRUE(runAndWait(form, run));
        QStringList shown = figuresIn(form.heading()->text());
        if (form.logic().isList()) {
            shown << figuresIn(form.list()->footerText());
        } else {
            const QTableWidget* s = form.summary();
            for (int r = 0; r < s->rowCount(); ++r)
                for (int c = 0; c < s->columnCount(); ++c)
                    if (const QTableWidgetItem* item = s->item(r, c))
                        shown << figuresIn(item->text());
        }
        QStringList saved;
        for (const QStringList& line : form.logic().tableText())
            saved << figuresIn(line.join(QLatin1Char(' ')));
        for (const QString& figure : shown)
            EXPECT_TRUE(saved.contains(figure)) << figure.toStdString();
    }
}

// The heading is set as soon as run returns, and the grid is filled when the read ends.
TEST_F(PapReports, TheWindowShowsASummaryAndItsRequests) {
    ScriptedInteraction ui;
    PapAnalysisForm form(t.dm(), ui);
    PapReportRun run;
    run.reportName = "pap_list2";
    run.reportTitle = "กลุ่มเป้าหมาย";
    ASSERT_TRUE(form.run(run));
    form.show();
    EXPECT_EQ(form.heading()->text(), "กลุ่มเป้าหมาย");  // at once, the figures to come
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, 60000));
    EXPECT_EQ(form.heading()->text(), "กลุ่มเป้าหมาย");
    EXPECT_TRUE(form.list() == nullptr || !form.list()->isVisible());
    QTableWidget* s = form.summary();
    // Row 3 is the footer, and its column 3 holds the request total 2 + 1 + 1 = 4.
    ASSERT_EQ(s->rowCount(), 4);  // three bands and the footer
    EXPECT_EQ(s->item(3, 3)->text(), "4");
    // Making the 35 band current starts a read of its requests, R1 and R2.
    s->setCurrentCell(0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, 60000));
    EXPECT_EQ(form.drillDown()->view()->model()->rowCount(), 2);
    // Clicking the count column orders by count, as orderField MNUM did, so 40 comes first.
    s->horizontalHeader()->sectionClicked(3);  // "รวม": by count
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, 60000));
    EXPECT_EQ(s->item(0, 0)->text(), "40 ปี");
    // The summary prints as shown, and the requests of its current row as a list.
    form.logic().print(PrintLevel::Report);
    ASSERT_EQ(ui.reports.size(), 1);
    EXPECT_EQ(ui.reports.last().title, "กลุ่มเป้าหมาย");
    EXPECT_EQ(form.logic().printLevels(),
              (QVector<PrintLevel>{PrintLevel::Report, PrintLevel::Requests}));

    // The same window then runs a list: the grid for the list is shown, with five rows and a
    // footer of 5.
    run.reportName = "pap_list1";
    ASSERT_TRUE(runAndWait(form, run));
    EXPECT_TRUE(form.list()->isVisible());
    EXPECT_EQ(form.list()->view()->model()->rowCount(), 5);
    EXPECT_EQ(form.list()->footerText(), "5");
}

// A cell with no item reads as an empty string, so the list keeps one entry per row.
QStringList columnTexts(const QTableWidget* table, int column) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, column) ? table->item(r, column)->text() : QString());
    return out;
}

// Stopping the first read closes the window, which has nothing to show; stopping a later read
// keeps the figures shown.
TEST_F(PapReports, AReadStoppedLeavesWhatWasShown) {
    // The stop button is the first push button in the read's band. Stopping the read of pap_list9
    // before anything is shown rejects the window and hides it.
    ScriptedInteraction ui;
    PapReportRun run;
    run.reportName = "pap_list9";
    run.reportTitle = "Specimen Adequacy";
    {
        PapAnalysisForm form(t.dm(), ui);
        ASSERT_TRUE(form.run(run));
        form.show();
        ASSERT_TRUE(form.busy());
        form.reportRead()->band()->findChild<QPushButton*>()->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.busy());
    }
    run.reportName = "pap_list2";
    PapAnalysisForm form(t.dm(), ui);
    ASSERT_TRUE(form.run(run));
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, 60000));
    const QStringList before = columnTexts(form.summary(), 0);
    ASSERT_FALSE(before.isEmpty());
    // Ordered again by count, and stopped: the figures shown stay.
    form.summary()->horizontalHeader()->sectionClicked(3);
    ASSERT_TRUE(form.busy());
    form.reportRead()->band()->findChild<QPushButton*>()->click();
    EXPECT_FALSE(form.busy());
    // Waits a moment so anything the stop queued has run before the window is checked.
    QTest::qWait(100);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(columnTexts(form.summary(), 0), before);
    // No message went through the interaction on stopping.
    EXPECT_TRUE(ui.shown.isEmpty());
}

}  // namespace

#include <QProcess>

namespace {

// velmora-admin report: the same figures as CSV for a scheduled job.
TEST_F(PapReports, AsCsvWithoutAScreen) {
    // Dates are given day/month/Buddhist year. 1 to 30 June 2567 leaves R2, R3 and R4, one for
    // each reason, each 1 of 3 = 33.33 per cent. The total line carries no figures.
    QProcess admin;
    admin.start(VELMORA_ADMIN_TOOL,
                {"report", t.path(), "pap_list4", "--from", "01/06/2567", "--to", "30/06/2567"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    EXPECT_EQ(
        QString::fromUtf8(admin.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
        (QStringList{"เหตุผลที่มาตรวจ Pap Smear,จำนวนผู้รับบริการ,ร้อยละ", "Checkup Screening,1,33.33",
                     "มีอาการผิดปกติทางนรีเวช,1,33.33", "99,1,33.33", "รวม,,"}));

    // The same process object is started again only after the previous run has finished. Exit code
    // 2 marks a rejected argument: a missing --to here, 31 February next.
    admin.start(VELMORA_ADMIN_TOOL, {"report", t.path(), "pap_list2", "--from", "01/06/2567"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    EXPECT_EQ(admin.exitCode(), 2);  // a date range needs both ends
    admin.start(VELMORA_ADMIN_TOOL,
                {"report", t.path(), "pap_list2", "--from", "31/02/2567", "--to", "01/03/2567"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    EXPECT_EQ(admin.exitCode(), 2);  // no such day
}

}  // namespace
