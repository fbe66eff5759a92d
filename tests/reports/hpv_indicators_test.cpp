// The HPV DNA rows of the programme indicators on tests counted by hand: fourteen tests of unit H1
// collected in the first half of 2569 (two on the same day more than once, one on the last day),
// one after the period, one of another unit and one earlier test of a woman; every result with a
// pending and an invalid test; ages in the target bands, between them and unknown; triage smears
// and VIA named by the test or only hers, on day 90 and on day 91 after the report, the day before
// the collection and on it; colposcopy referrals on the report day, on day 90 and day 91, one
// before the report, and one woman followed by an activity only. The next steps are the triage
// rule's (HpvSteps), as the program keeps them.
#include "platform/SearchResult.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/ReportLayout.h"
#include "records/HpvTriage.h"
#include "records/Screens.h"
#include "reports/ProgrammeIndicators.h"
#include "reports/ProgrammeIndicatorsFormLogic.h"
#include "reports/ui/ProgrammeIndicatorsForm.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QProcess>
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

using Row = ProgrammeIndicators::Row;

struct HpvTestRow {
    const char* no;
    const char* id;
    const char* unit;
    const char* collected;
    const char* method;
    const char* result;
    QVariant age;
    QVariant reported;
};

class HpvIndicatorTest : public ::testing::Test {
protected:
    HpvIndicatorTest() {
        t.setUpSite();
        const QVariant null;
        const HpvTestRow tests[] = {
            {"T01", "1001", "H1", "2026-01-05", "S", "N", 30, "2026-01-12"},
            {"T02", "1002", "H1", "2026-01-05", "C", "N", 35, "2026-01-12"},
            // Referred on day 90.
            {"T03", "1003", "H1", "2026-02-01", "S", "P16", 30, "2026-02-10"},
            // Referred on day 91.
            {"T04", "1004", "H1", "2026-02-01", "C", "P18", 40, "2026-02-10"},
            // Its triage VIA on day 90, negative: a repeat in a year, no colposcopy.
            {"T05", "1005", "H1", "2026-03-01", "S", "PHR", 45, "2026-03-10"},
            // Her smear, not named by the test, on day 91; an age between the bands.
            {"T06", "1006", "H1", "2026-03-01", "C", "PHR", 33, "2026-03-10"},
            // Its triage smear abnormal: colposcopy, followed by an activity only.
            {"T07", "1007", "H1", "2026-03-02", "S", "PHR", 50, "2026-03-10"},
            {"T08", "1008", "H1", "2026-04-01", "C", "INV", 55, "2026-04-08"},
            {"T09", "1009", "H1", "2026-04-01", "S", "", 60, null},
            // After the period, another unit, and an earlier test of T12's woman.
            {"T10", "1010", "H1", "2026-07-01", "S", "P16", 30, "2026-07-05"},
            {"T11", "1011", "H2", "2026-02-15", "C", "N", 30, "2026-02-20"},
            {"T13", "1012", "H1", "2025-06-01", "C", "PHR", 29, "2025-06-10"},
            // Positive again within 18 months: colposcopy, referred on the report day; no age.
            {"T12", "1012", "H1", "2026-05-01", "C", "PHR", null, "2026-05-05"},
            // On the period's last day; referred the day before the report only.
            {"T14", "1014", "H1", "2026-06-30", "C", "P16", 35, "2026-07-03"},
            // No ID: a VIA of another woman without one is not hers.
            {"T15", "", "H1", "2026-03-01", "C", "PHR", 40, "2026-03-10"},
            // Her VIA on the collection day, and her smear the day before it.
            {"T16", "1016", "H1", "2026-04-10", "S", "PHR", 45, "2026-04-20"},
            {"T17", "1017", "H1", "2026-04-10", "C", "PHR", 50, "2026-04-20"},
        };
        QStringList ids, trNos;
        for (const HpvTestRow& h : tests) {
            insertRow(t.db(), "hpv_tran",
                      {{"TR_NO", h.no},
                       {"HOSPITAL_CODE", h.unit},
                       {"ID_NO", h.id},
                       {"TITLE_NAME", "นาง"},
                       {"FIRST_NAME", h.no},
                       {"LAST_NAME", "ทดสอบ"},
                       {"AGE", h.age},
                       {"COLLECT_DATE", h.collected},
                       {"COLLECT_METHOD", h.method},
                       {"LAB_CODE", "L1"},
                       {"REPORT_DATE", h.reported},
                       {"RESULT", h.result}});
            ids << h.id;
            trNos << h.no;
        }
        via("V05", "1005", "2026-06-08", "1", "T05");
        smear("P06", "1006", "2026-06-09");
        smear("P07", "1007", "2026-03-20", "T07");
        insertRow(t.db(), "pap_lab",
                  {{"TRAN_NO", "C-P07"},
                   {"TR_NO", "P07"},
                   {"CATE", "200"},
                   {"REPORT_DATE", "2026-03-25"}});
        via("V15", "", "2026-03-15", "1");
        via("V16", "1016", "2026-04-10", "1");
        smear("P17", "1017", "2026-04-09");
        refer("R03", "1003", "2026-05-11");
        refer("R04", "1004", "2026-05-12");
        treat("A07", "1007", "2026-04-01");
        refer("R12", "1012", "2026-05-05");
        refer("R14", "1014", "2026-07-01");
        hpv::HpvSteps::refresh(t.db(), ids, trNos);
    }

    void smear(const char* no, const char* id, const char* date, const QVariant& test = {}) {
        insertRow(t.db(), "pap_tran",
                  {{"TR_NO", no}, {"ID_NO", id}, {"OBTAIN_DATE", date}, {"HPV_TR_NO", test}});
    }
    void via(const char* no, const char* id, const char* date, const char* result,
             const QVariant& test = {}) {
        insertRow(t.db(), "via_tran",
                  {{"TR_NO", no},
                   {"ID_NO", id},
                   {"TR_DATE", date},
                   {"VIA_RESULT", result},
                   {"HPV_TR_NO", test}});
    }
    void refer(const char* no, const char* id, const char* date) {
        insertRow(t.db(), "refer_tran", {{"TR_NO", no}, {"ID_NO", id}, {"TR_DATE", date}});
    }
    void treat(const char* no, const char* id, const char* date) {
        insertRow(t.db(), "pap_activity", {{"TR_NO", no}, {"ID_NO", id}, {"TR_DATE", date}});
    }

    static IndicatorRun period() {
        return IndicatorRun{QDate(2026, 1, 1), QDate(2026, 6, 30), "H1", 2569, 5};
    }

    QVector<SummaryRow> hpvRows(const IndicatorRun& run) {
        QVector<SummaryRow> out;
        for (const SummaryRow& r : ProgrammeIndicators(t.dm(), run).figures().rows)
            if (ProgrammeIndicators::isHpv(Row(r.value("code").toInt())))
                out << r;
        return out;
    }
    QStringList tests(const SearchStatement& s) {
        SearchResult rows;
        rows.open(t.db(), s, ProgrammeIndicators::hpvTestFields(),
                  ProgrammeIndicators::hpvTestTexts());
        QStringList out;
        for (qsizetype i = 0; !rows.row(i).isNull(); ++i)
            out << rows.row(i).text("TR_NO");
        return out;
    }

    TestDb t;
    ScriptedInteraction ui;
};

// A row as "NUM/DEN VALUE", the value to two decimals ("-" for none).
QString figure(const SummaryRow& r) {
    const QVariant v = r.value("VALUE");
    return QStringLiteral("%1/%2 %3")
        .arg(r.value("NUM").toLongLong())
        .arg(r.value("DEN").toLongLong())
        .arg(v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'f', 2));
}

TEST_F(HpvIndicatorTest, EachFigureCountedByHand) {
    const QVector<SummaryRow> rows = hpvRows(period());
    const struct {
        Row row;
        QString des;  // the end of its description
        QString figure;
    } expected[] = {
        // Twelve valid results (T08 invalid and T09 pending left out), ten positive.
        {Row::HpvPositivity, "ต่อผลที่อ่านได้", "10/12 83.33"},
        {Row::Hpv16, "HPV 16 ต่อผลที่อ่านได้", "2/12 16.67"},
        {Row::Hpv18, "HPV 18 ต่อผลที่อ่านได้", "1/12 8.33"},
        {Row::HpvOtherHighRisk, "(ไม่ใช่ 16/18) ต่อผลที่อ่านได้", "7/12 58.33"},
        {Row::HpvAgeBand, "อายุ 30 ปี", "1/2 50.00"},
        {Row::HpvAgeBand, "อายุ 35 ปี", "1/2 50.00"},
        {Row::HpvAgeBand, "อายุ 40 ปี", "2/2 100.00"},
        {Row::HpvAgeBand, "อายุ 45 ปี", "2/2 100.00"},
        {Row::HpvAgeBand, "อายุ 50 ปี", "2/2 100.00"},
        {Row::HpvAgeBand, "อายุ 55 ปี", "0/0 -"},               // only the invalid T08
        {Row::HpvAgeBand, "อายุ 60 ปี", "0/0 -"},               // only the pending T09
        {Row::HpvAgeBand, "อายุอื่นหรือไม่ระบุอายุ", "2/2 100.00"},  // 33 and none
        {Row::HpvSelfSampled, "ด้วยตนเอง", "6/14 42.86"},
        // T05, T07 and T16 of the seven PHR tests.
        {Row::HpvTriaged, "ภายใน 90 วัน", "3/7 42.86"},
        // T03 (day 90), T07 (activity), T12 (report day) of T03, T04, T07, T12, T14.
        {Row::HpvColposcopy, "ภายใน 90 วัน", "3/5 60.00"},
        // 0, 90 and 91 days.
        {Row::HpvDaysToColposcopy, "(มัธยฐาน, วัน)", "3/3 90.00"},
        {Row::HpvInvalid, "ต่อผลทั้งหมด", "1/13 7.69"},
    };
    ASSERT_EQ(rows.size(), int(std::size(expected)));
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].value("code").toInt(), int(expected[i].row));
        EXPECT_TRUE(rows[i].value("DES").toString().startsWith("HPV DNA: "));
        EXPECT_TRUE(rows[i].value("DES").toString().endsWith(expected[i].des))
            << rows[i].value("DES").toString().toStdString();
        EXPECT_EQ(figure(rows[i]), expected[i].figure);
    }
    EXPECT_EQ(rows.last().value("REFERENCE").toString(), "ไม่เกิน 3%");

    // Every date and unit: T10, T11 and T13 come in (T13 the first PHR of its woman).
    IndicatorRun all = period();
    all.from = all.to = QDate();
    all.unit.clear();
    const QVector<SummaryRow> everyTest = hpvRows(all);
    EXPECT_EQ(figure(everyTest[0]), "12/15 80.00");
    EXPECT_EQ(figure(everyTest[12]), "7/17 41.18");

    // A unit without tests makes up no share.
    IndicatorRun none = period();
    none.unit = "H9";
    for (const SummaryRow& r : hpvRows(none))
        EXPECT_EQ(figure(r), "0/0 -") << r.value("DES").toString().toStdString();
}

TEST_F(HpvIndicatorTest, TheTestsBehindEachFigure) {
    const ProgrammeIndicators p(t.dm(), period());
    const QVector<SummaryRow> rows = hpvRows(period());
    // In collection order; ties by their number.
    const struct {
        int row;
        bool numerator;
        QStringList tests;
    } cases[] = {
        {13, true, {"T05", "T07", "T16"}},
        {13, false, {"T05", "T06", "T15", "T07", "T16", "T17", "T12"}},
        {14, true, {"T03", "T07", "T12"}},
        {14, false, {"T03", "T04", "T07", "T12", "T14"}},
        {15, true, {"T03", "T04", "T12"}},
        {6, true, {"T04", "T15"}},
        {11, false, {"T06", "T12"}},
        {16, true, {"T08"}},
        {12, true, {"T01", "T03", "T05", "T07", "T09", "T16"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rows[c.row].value("DES").toString().toStdString());
        EXPECT_EQ(tests(p.membersOf(rows[c.row], c.numerator)), c.tests);
    }
    // Each row lists as many tests as it counts.
    for (const SummaryRow& r : rows) {
        SCOPED_TRACE(r.value("DES").toString().toStdString());
        EXPECT_EQ(tests(p.membersOf(r, true)).size(), r.value("NUM").toLongLong());
        EXPECT_EQ(tests(p.membersOf(r, false)).size(), r.value("DEN").toLongLong());
    }
}

TEST_F(HpvIndicatorTest, TheFormListsATestAndOpensItInTheHpvForm) {
    ProgrammeIndicatorsFormLogic form(t.dm(), ui);
    ASSERT_TRUE(form.run(period()));
    const int triaged = 5 + 13;  // the five Pap smear rows, then the HPV rows
    ASSERT_EQ(form.summary().rows[triaged].value("code").toInt(), int(Row::HpvTriaged));
    ASSERT_TRUE(form.showMembersOf(triaged, true));
    EXPECT_TRUE(form.drilledHpvTests());
    EXPECT_FALSE(form.drilledWomen());
    const SearchRow& second = form.drillDown().row(1);
    EXPECT_EQ(second.text("full_name"), "นางT07 ทดสอบ");
    EXPECT_EQ(second.text("result_name"), hpv::resultText(hpv::Result::OtherHighRisk));
    EXPECT_EQ(second.text("step_name"), hpv::stepText(hpv::Step::Referred));
    EXPECT_EQ(second.text("method_name"), "เก็บเอง");
    form.openHpvTest(1);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(openedWith<screens::HpvTestForm>(ui.last()).trNo, "T07");

    // The days row shows days; the CSV line and the printed list say what the figures say.
    const QVector<QStringList> csv = form.csvLines();
    EXPECT_EQ(csv[1 + 5 + 15].mid(1, 4), QStringList({"3", "3", "90.0", "ไม่เกิน 30 วัน"}));
    EXPECT_EQ(csv[1 + 5 + 13].mid(1, 3), QStringList({"3", "7", "42.86"}));
    const QStringList printed = ReportLayout::of(form.printout(true)).texts();
    EXPECT_GE(printed.indexOf(form.drillDownTitle()), 0);
    for (const char* no : {"T05", "T07", "T16"})
        EXPECT_GE(printed.indexOf(no), 0) << no;
    EXPECT_LT(printed.indexOf("T06"), 0);
    EXPECT_EQ(form.chart().labels.mid(4), QStringList({"HPV บวก", "HPV คัดแยก", "Colposcopy"}));
    EXPECT_EQ(form.chart().values.mid(4), QVector<double>({83.33, 42.86, 60}));
}

TEST_F(HpvIndicatorTest, TheWindowShowsTheTestsOfAnHpvRow) {
    ProgrammeIndicatorsForm form(t.dm(), ui);
    ASSERT_TRUE(form.run(period()));
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, 60000));
    const int colposcopy = 5 + 14;
    EXPECT_EQ(form.summary()->item(colposcopy + 1, 3)->text(), "90.0 วัน");
    form.summary()->setCurrentCell(colposcopy, 0);
    EXPECT_TRUE(form.hpvTests()->isVisible());
    EXPECT_FALSE(form.requests()->isVisible());
    EXPECT_EQ(form.hpvTests()->view()->model()->rowCount(), 3);
    emit form.hpvTests()->rowChosen(2);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(openedWith<screens::HpvTestForm>(ui.last()).trNo, "T12");
    form.summary()->setCurrentCell(1, 0);
    EXPECT_FALSE(form.hpvTests()->isVisible());
    EXPECT_TRUE(form.requests()->isVisible());
}

// velmora-admin writes the HPV rows in the indicators' CSV.
TEST_F(HpvIndicatorTest, AsCsvWithoutAScreen) {
    QProcess admin;
    admin.start(VELMORA_ADMIN_TOOL, {"report", t.path(), "indicators", "--from", "01/01/2569",
                                     "--to", "30/06/2569", "--unit", "H1", "--year", "2569"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(admin.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 5 + 17);
    EXPECT_TRUE(lines[6].endsWith(",10,12,83.33,ประมาณ 5-15%")) << lines[6].toStdString();
    EXPECT_TRUE(lines[22].endsWith(",1,13,7.69,ไม่เกิน 3%")) << lines[22].toStdString();
}

}  // namespace
