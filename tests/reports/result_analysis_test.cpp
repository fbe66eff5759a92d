// The result, referral and treatment analyses on a fixture counted by hand: six requests, five
// with a result (two adequate, one unsatisfactory, two awaiting their adequacy), their chosen
// items, three referrals and two treatments.
#include "platform/SearchResult.h"
#include "reports/PapAnalysisFormLogic.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

class ResultReports : public ::testing::Test {
protected:
    // Inserts every row the tests read before reloading the codes, so each test starts from the
    // same hand-counted data.
    ResultReports() {
        t.setUpSite();
        // H1 is the hospital the referral and treatment test filters on and whose name its rows
        // and criteria line print.
        insertRow(t.db(), "id_hospital", {{"CODE", "H1"}, {"TITLE", "รพ."}, {"NAME", "บ้านนา"}});
        // Six requests with one obtain date; R6 never gets a pap_lab row, so it is the request
        // without a result that every count leaves out.
        for (const char* no : {"R1", "R2", "R3", "R4", "R5", "R6"})
            insertRow(t.db(), "pap_tran",
                      {{"TR_NO", no}, {"ID_NO", no}, {"AGE", 40}, {"OBTAIN_DATE", "2024-05-01"}});
        // TR_NO, adequacy, presence, rejection, category
        const std::tuple<const char*, QVariant, QVariant, QVariant, QVariant> results[] = {
            {"R1", "010", "011", {}, "100"}, {"R2", "010", {}, {}, "100"},
            {"R3", "030", {}, "032", {}},    {"R4", {}, {}, {}, "200"},
            {"R5", "", {}, {}, "999"},
        };
        // Each result row gets TRAN_NO "L" plus its request, for example "LR1"; R4's NULL adequacy
        // and R5's empty one are the two awaiting rows, R3 has no category and R5's 999 is not a
        // listed category.
        for (const auto& [no, adeq, pres, rej, cate] : results)
            insertRow(t.db(), "pap_lab",
                      {{"TRAN_NO", QStringLiteral("L") + QString::fromLatin1(no)},
                       {"TR_NO", no},
                       {"ADEQUACY", adeq},
                       {"ADEQUACY_PRESENCE", pres},
                       {"ADEQUACY_REJECT", rej},
                       {"CATE", cate}});
        // Chosen items; 022 of R3 is listed but not chosen.
        const std::tuple<const char*, const char*, const char*, const char*> items[] = {
            {"R1", "CATE_2", "103", "Y"},   {"R1", "ADEQ_LIM", "021", "Y"},
            {"R2", "CATE_2", "103", "Y"},   {"R2", "CATE_2", "121", "Y"},
            {"R3", "ADEQ_LIM", "023", "Y"}, {"R3", "ADEQ_LIM", "022", "N"},
        };
        // Numbers the item rows S1 to S6 so each has its own TRAN_NO.
        int n = 0;
        for (const auto& [no, type, code, flag] : items)
            insertRow(t.db(), "pap_lab_sub",
                      {{"TRAN_NO", QStringLiteral("S%1").arg(++n)},
                       {"TR_NO", no},
                       {"CATE_TYPE", type},
                       {"CATE_SUB", code},
                       {"SELECT_FLAG", flag}});
        t.dm().codes().reload();
    }

    // Wraps a report name and criteria in a PapReportRun with a fixed title and returns whether
    // runReport succeeded; default criteria set no filter of their own.
    bool run(const char* report, PapCriteria c = {}) {
        PapReportRun r;
        r.reportName = QString::fromLatin1(report);
        r.reportTitle = QStringLiteral("รายงาน");
        r.criteria = c;
        return form.runReport(r);
    }
    // Flattens each row to its fields joined by '|', doubles with two decimals so 40.0 reads
    // "40.00", other values by toString, so a NULL code gives the empty first cell of
    // "|รอบันทึกผล|2|40.00".
    static QStringList rowsOf(const SummaryTable& table, const QStringList& fields) {
        QStringList out;
        for (const SummaryRow& row : table.rows) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = row.value(f);
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2)
                                                          : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Fetches the whole drill-down and sorts its TR_NO values, so the comparison does not depend
    // on the order the rows come back in.
    QStringList drilledRequests() {
        SearchResult& r = form.drillDown();
        r.fetchAll();
        QStringList out;
        for (qsizetype i = 0; i < r.fetched(); ++i)
            out << r.row(i).text("TR_NO");
        out.sort();
        return out;
    }

    // Declared before form, which is built from t.dm() and ui; members are constructed in
    // declaration order, so moving form above them would hand it unconstructed objects.
    TestDb t;
    ScriptedInteraction ui;
    PapAnalysisFormLogic form{t.dm(), ui};
};

TEST_F(ResultReports, AdequacyWithItsBreakdownsAndRequests) {
    ASSERT_TRUE(run("pap_list9"));
    const QStringList fields{"code", "adeq_full", "MNUM", "mpercent"};
    // Empty and NULL adequacy make one row; the requests without a result are not counted.
    EXPECT_EQ(rowsOf(form.summary(), fields),
              (QStringList{"|รอบันทึกผล|2|40.00", "010|Satisfactory for evaluation|2|40.00",
                           "030|Unsatisfactory for evaluation|1|20.00"}));
    // R1 to R5 have results (2 + 2 + 1 = 5); each percentage is out of this, so 2 of 5 gives
    // 40.00.
    EXPECT_EQ(form.summary().totalCount, 5);
    EXPECT_EQ(form.footers().value("MNUM"), "5");

    const QStringList sub{"TYPE_T", "code", "des", "MNUM", "mpercent"};
    // Each case picks a summary row, the breakdown it must show, the breakdown row to drill into
    // and the requests that drill must list.
    const struct {
        int row;
        QStringList breakdown;
        int item;
        QStringList requests;
    } cases[] = {
        // Awaiting: the two results, both without a presence item, and they list both.
        {0, {"A||ไม่ระบุ|2|100.00"}, 0, {"R4", "R5"}},
        // Adequate: presence items, then the chosen limitation item; the base is 2 + 1.
        {1,
         {"A||ไม่ระบุ|1|33.33",
          "A|011|Presence of endocervical/transformation zone component|1|33.33",
          "B|021|Smear too thickly spread|1|33.33"},
         2,
         {"R1"}},
        // Unsatisfactory: rejection reasons and the limitation item that was chosen.
        {2,
         {"C|032|Specimen processed and examined, but unsatisfactory for evaluation|1|50.00",
          "B|023|Scant cellularity|1|50.00"},
         0,
         {"R3"}},
    };
    // Order matters: showRequestsOf fills the breakdown and resets the drill-down, and only
    // showRequestsOfItem opens it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(form.showRequestsOf(c.row));
        EXPECT_EQ(rowsOf(form.breakdown(), sub), c.breakdown);
        EXPECT_FALSE(form.drillDown().isOpen());  // the requests wait for a breakdown row
        ASSERT_TRUE(form.showRequestsOfItem(c.item));
        EXPECT_EQ(drilledRequests(), c.requests);
    }
    // Chooses the adequate row and its first item again, which lists R2, the adequate result
    // without a presence item; the print calls below read this last choice.
    ASSERT_TRUE(form.showRequestsOf(1));
    ASSERT_TRUE(form.showRequestsOfItem(0));
    EXPECT_EQ(drilledRequests(), QStringList{"R2"});

    // What each level prints.
    const PapPrintCall requests = form.printCall(PrintLevel::Requests);
    // The request level names the summary row and the chosen item, and prints the one request of
    // that item.
    EXPECT_EQ(requests.layout, PapLayout::RowResults);
    EXPECT_EQ(requests.groupLine, "Specimen Adequacy : Satisfactory for evaluation with ไม่ระบุ");
    EXPECT_EQ(requests.numbers, QVector<qint64>{1});
    // The breakdown level names only the summary row and prints its count of 2.
    const PapPrintCall breakdown = form.printCall(PrintLevel::Breakdown);
    EXPECT_EQ(breakdown.layout, PapLayout::AdequacyBreakdown);
    EXPECT_EQ(breakdown.groupLine, "Specimen Adequacy : Satisfactory for evaluation");
    EXPECT_EQ(breakdown.numbers, QVector<qint64>{2});
    // The whole report prints the total of 5 results.
    EXPECT_EQ(form.printCall(PrintLevel::Report).layout, PapLayout::Adequacy);
    EXPECT_EQ(form.printCall(PrintLevel::Report).numbers, QVector<qint64>{5});
}

TEST_F(ResultReports, CategoriesAddUpWithTheirSecondLevelItems) {
    ASSERT_TRUE(run("pap_list10"));
    // A category missing from the list (999) and a result without one are not in the base.
    EXPECT_EQ(rowsOf(form.summary(), {"code", "MNUM", "mpercent"}),
              (QStringList{"100|2|66.67", "200|1|33.33"}));
    // Only R1, R2 (category 100) and R4 (200) count; R3 without a category and R5 with 999 drop
    // out, so 2 of 3 is 66.67.
    EXPECT_EQ(form.summary().totalCount, 3);
    // The chart takes its bars from the same counts as the summary rows.
    EXPECT_EQ(form.chart().values, (QVector<double>{2, 1}));

    // R2's two items count twice in the breakdown and its base, once in the summary.
    ASSERT_TRUE(form.showRequestsOf(0));
    // The base here is the three chosen items, R1's 103 and R2's 103 and 121, not the two
    // requests.
    EXPECT_EQ(rowsOf(form.breakdown(), {"code", "DES", "MNUM", "mpercent"}),
              (QStringList{"103|Bacterial vaginosis|2|66.66", "121|Inflammation|1|33.33"}));
    // Item 103 was chosen on both R1 and R2, so its drill-down lists both.
    ASSERT_TRUE(form.showRequestsOfItem(0));
    EXPECT_EQ(drilledRequests(), (QStringList{"R1", "R2"}));
    EXPECT_EQ(form.printCall(PrintLevel::Breakdown).numbers, QVector<qint64>{3});
    EXPECT_EQ(form.printCall(PrintLevel::Requests).groupLine,
              "General Categorizations : Negative for Intraepithelial Lesion or Malignancy with "
              "Bacterial vaginosis");

    // A category without a chosen item has an empty breakdown.
    ASSERT_TRUE(form.showRequestsOf(1));
    EXPECT_TRUE(form.breakdown().rows.isEmpty());
    // With no breakdown rows there is no row 0 to drill into, so the call fails.
    EXPECT_FALSE(form.showRequestsOfItem(0));

    // The table for a spreadsheet is the grid with its totals.
    EXPECT_EQ(
        form.tableText(),
        (QVector<QStringList>{{"General Categorization", "จำนวนผู้รับบริการ", "ร้อยละ"},
                              {"Negative for Intraepithelial Lesion or Malignancy", "2", "66.67"},
                              {"Epithelial cell abnormalities", "1", "33.33"},
                              {"รวม", "3", ""}}));
}

TEST_F(ResultReports, ReferralsAndTreatmentsByTheirOwnDateAndHospital) {
    // F1 falls on the last day of January, F2 one day after it, and F3 in January at another
    // hospital.
    const std::tuple<const char*, const char*, const char*, const char*> referrals[] = {
        {"F1", "2024-01-31", "H1", "มาลี"},
        {"F2", "2024-02-01", "H1", "กานดา"},
        {"F3", "2024-01-15", "H2", "ชบา"},
    };
    for (const auto& [no, date, hos, name] : referrals)
        insertRow(t.db(), "refer_tran",
                  {{"TR_NO", no},
                   {"TR_DATE", date},
                   {"REFER_TO_HOS", hos},
                   {"TITLE_NAME", "นาง"},
                   {"FIRST_NAME", name},
                   {"LAST_NAME", "ดี"},
                   {"ID_NO", "1234567890121"}});
    PapCriteria january;
    january.allDates = false;
    january.dateFrom = QDate(2024, 1, 1);
    january.dateTo = QDate(2024, 1, 31);
    // Smear and reading criteria do not apply; the last day is included whole.
    january.perform = "P9";
    ASSERT_TRUE(run("pap_refer", january));
    // Years print in the Thai era, 2024 + 543 = 2567.
    EXPECT_EQ(form.criteriaLine(), "วันที่ส่งต่อ ตั้งแต่วันที่ 01 ม.ค. 2567 ถึงวันที่ 31 ม.ค. 2567  ");
    form.result().fetchAll();
    ASSERT_EQ(form.result().fetched(), 2);
    // F3 of 15 January comes before F1 of 31 January.
    EXPECT_EQ(form.row(0).text("TR_NO"), "F3");  // by date
    EXPECT_EQ(form.row(1).text("full_name"), "นางมาลี ดี");
    // The 13 digits print grouped 1-4-5-2-1.
    EXPECT_EQ(form.row(1).text("id_text"), "1-2345-67890-12-1");
    EXPECT_EQ(form.listFooter(), (std::pair<QString, QString>{"TR_DATE", "รวม 2 ราย"}));
    // Sorting by name still puts F3 first, since ชบา sorts before มาลี.
    ASSERT_TRUE(form.sortByField("full_name"));
    EXPECT_EQ(form.row(0).text("TR_NO"), "F3");  // ชบา before มาลี
    // H1 leaves only F1: F2 is out of the dates and F3 is at H2.
    january.hospital = "H1";
    ASSERT_TRUE(run("pap_refer", january));
    EXPECT_EQ(form.rowCount(), 1);
    EXPECT_EQ(form.printCall(PrintLevel::Report).layout, PapLayout::Referrals);
    EXPECT_EQ(form.printCall(PrintLevel::Report).numbers, QVector<qint64>{1});

    // A1 is treated at H1 with a morphology, a result and a note, and gets two treatment rows
    // below.
    insertRow(t.db(), "pap_activity",
              {{"TR_NO", "A1"},
               {"TR_DATE", "2024-03-01"},
               {"HOS_FLAG", "H"},
               {"FU_HOSPITAL_CODE", "H1"},
               {"MORPHO", "M1"},
               {"MORPHO_NAME", "Squamous"},
               {"RESULT_CODE", "1"},
               {"RESULT_CODE_NAME", "หาย"},
               {"TR_NOTE", "นัดอีก 6 เดือน"}});
    // A2 has HOS_FLAG "O" and no hospital, which shows as treatment by another method.
    insertRow(t.db(), "pap_activity",
              {{"TR_NO", "A2"}, {"TR_DATE", "2024-02-01"}, {"HOS_FLAG", "O"}});
    for (const auto& [no, detail] : {std::pair{"T1", "Cryotherapy"}, std::pair{"T2", "LEEP"}})
        insertRow(t.db(), "pap_tr",
                  {{"TRAN_NO", no}, {"TR_NO", "A1"}, {"TR_TYPE", "FU"}, {"TR_DETAIL", detail}});
    ASSERT_TRUE(run("pap_fu"));
    EXPECT_EQ(form.listFooter().second, "รวม 2 ครั้ง");
    // A2 of 1 February comes before A1 of 1 March.
    EXPECT_EQ(form.row(0).text("TR_NO"), "A2");
    EXPECT_EQ(form.row(0).text("place"), "ตรวจรักษาด้วยวิธีอื่น");
    const SearchRow& a1 = form.row(1);
    EXPECT_EQ(a1.text("place"), "รพ. บ้านนา");
    // The two pap_tr details of A1 join with a comma and no space.
    EXPECT_EQ(a1.text("treat"), "Cryotherapy,LEEP");
    // The note puts the labelled morphology, the labelled result and the free note together, each
    // followed by a space.
    EXPECT_EQ(a1.text("sum_note"), "Morphology: Squamous ผลการรักษา: หาย นัดอีก 6 เดือน ");
    PapCriteria elsewhere;
    elsewhere.hospital = "H1";
    // H1 leaves only A1, and the criteria line gives the hospital name before its title.
    ASSERT_TRUE(run("pap_fu", elsewhere));
    EXPECT_EQ(form.rowCount(), 1);
    EXPECT_EQ(form.criteriaLine(), "สถานพยาบาลที่ไปรักษาต่อ บ้านนา,รพ.   ");
}

}  // namespace
