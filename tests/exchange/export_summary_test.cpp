// The printed export summaries: their texts in order against golden files, the thousands in the
// total, the blocks of results and treatments, and a text under every heading of every kind.
#include "exchange/DisplayColumns.h"
#include "exchange/ExchangeKinds.h"
#include "exchange/ExportSummary.h"
#include "golden.h"
#include "platform/SqlQuery.h"
#include "platform/ui/ReportLayout.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::exchange;
using namespace velmora::test;

namespace {

// A fixed print time keeps the report texts the same on every run.
const QDateTime kPrinted(QDate(2024, 6, 15), QTime(11, 5));

class Summaries : public ::testing::Test {
protected:
    // Each test starts from a set-up site with one request and one result, linked by TR_NO
    // 12345-1-00000001.
    Summaries() {
        t.setUpSite();
        insertRow(t.db(), "pap_tran",
                  {{"TR_NO", "12345-1-00000001"},
                   {"PAP_NO", "P-88"},
                   {"ID_NO", "3500000000019"},
                   {"TITLE_NAME", "นาง"},
                   {"FIRST_NAME", "พรรณิภา"},
                   {"LAST_NAME", "ศรีสุวรรณ"},
                   {"AGE", 47},
                   {"ADDRESS", "12/3"},
                   {"AREA_CODE", "500101"},
                   {"HOSPITAL_NAME", "รพ.สต.บ้านสวน"},
                   {"OBTAIN_DATE", "2024-06-03"},
                   {"LAB_SHORT", "ศูนย์"}});
        insertRow(t.db(), "pap_lab",
                  {{"TRAN_NO", "54321-1-00000003"},
                   {"TR_NO", "12345-1-00000001"},
                   {"ADEQUACY", "010"},
                   {"ADEQUACY_PRESENCE", "012"},
                   {"CATE", "100"},
                   {"CYTO_NO", "C-9"},
                   {"REPORT_DATE", "2024-06-12"},
                   {"HOSPITAL_LAB_NAME", "ศูนย์วิทยาศาสตร์การแพทย์"}});
    }

    // Loads every row the SQL returns into a MemData of the given layout, then fills its display
    // columns from t.dm() before it is summarised.
    MemData records(LayoutId layout, const QString& sql) {
        MemData m(layout);
        SqlQuery q(t.db(), sql);
        q.exec();
        while (q.next())
            m.appendRecord(q.record());
        fillDisplayColumns(m, t.dm());
        return m;
    }
    QStringList texts(const ExportSummary& s, const ExportHeading& h) {
        // Builds the report from the heading, the site line for the summary's kind and the fixed
        // print time, and returns its laid-out texts in order.
        return ReportLayout::of(s.report(h, ExportSummary::siteLine(s.kind(), t.dm()), kPrinted))
            .texts();
    }

    TestDb t;
};

TEST_F(Summaries, RequestSummary) {
    ExportSummary s(ExchangeKind::Pap);
    s.addRecords(records(LayoutId::PapTran, "SELECT * FROM pap_tran"), t.dm());
    expectGolden(
        texts(s, {"รายงานการ Export ข้อมูลพื้นฐานการตรวจ Pap Smear", "หน่วยป้ายเสมียร์ รพ.สต. บ้านสวน",
                  "วันที่ป้ายเสมียร์ 01 มิ.ย. 2567 ถึงวันที่ 15 มิ.ย. 2567", 1}),
        "export_summary_requests.txt");
}

TEST_F(Summaries, ResultSummaryWithItsBlocks) {
    const MemData results = records(LayoutId::PapLab, "SELECT * FROM pap_lab");
    ExportSummary plain(ExchangeKind::Cyto);
    plain.addRecords(results, t.dm());
    // Without chosen limitation items the adequacy block has no " with ".
    EXPECT_EQ(plain.lines()[0][11],
              "Satisfactory for evaluation: Absence of endocervical/transformation zone component");

    // Three chosen sub items for the same request: two ADEQ_LIM and one CATE_2.
    for (const auto& [no, sub, type] : {std::tuple{"54321-1-00000004", "021", "ADEQ_LIM"},
                                        std::tuple{"54321-1-00000005", "023", "ADEQ_LIM"},
                                        std::tuple{"54321-1-00000006", "102", "CATE_2"}})
        insertRow(t.db(), "pap_lab_sub",
                  {{"TRAN_NO", no},
                   {"TR_NO", "12345-1-00000001"},
                   {"CATE_SUB", sub},
                   {"CATE_TYPE", type},
                   {"SELECT_FLAG", "Y"}});
    // This row has no SELECT_FLAG, so it is not chosen.
    insertRow(t.db(), "pap_lab_sub",
              {{"TRAN_NO", "54321-1-00000007"},
               {"TR_NO", "12345-1-00000001"},
               {"CATE_SUB", "022"},
               {"CATE_TYPE", "ADEQ_LIM"}});  // not chosen
    ExportSummary s(ExchangeKind::Cyto);
    s.addRecords(results, t.dm());
    expectGolden(texts(s, {"รายงานการ Export ข้อมูลการอ่านผลเซลล์วิทยา",
                           "สำหรับหน่วยป้ายเสมียร์ รพ.สต. บ้านสวน", "", 1}),
                 "export_summary_results.txt");
}

TEST_F(Summaries, TheTotalHasThousandsAndTreatmentsTheirPlace) {
    insertRow(t.db(), "pap_activity",
              {{"TR_NO", "A-1"},
               {"TR_DATE", "2024-06-14"},
               {"HOS_FLAG", "O"},
               {"MORPHO", "1"},
               {"MORPHO_NAME", "Squamous"},
               {"TR_NOTE", "นัดซ้ำ"}});
    insertRow(
        t.db(), "pap_tr",
        {{"TRAN_NO", "A-2"}, {"TR_NO", "A-1"}, {"TR_TYPE", "FU"}, {"TR_DETAIL", "Cryotherapy"}});
    ExportSummary s(ExchangeKind::FollowUp);
    s.addRecords(records(LayoutId::PapActivity, "SELECT * FROM pap_activity"), t.dm());
    ASSERT_EQ(s.lines().size(), 1);
    // The pap_tr row is linked to the activity through TR_NO A-1, and its TR_DETAIL ends the text
    // at index 4.
    EXPECT_EQ(s.lines()[0][4], "ตรวจรักษาด้วยวิธีอื่น Cryotherapy");
    EXPECT_EQ(s.lines()[0][5], "Morphology: Squamous นัดซ้ำ");
    // The heading's last field is the total, printed with a thousands separator: 1234 appears as
    // 1,234.
    const QStringList shown = texts(s, {"รายงานการ Export ข้อมูลการติดตามผู้ป่วย", "", "", 1234});
    EXPECT_TRUE(shown.contains("รวม 1,234 คน"));
    EXPECT_TRUE(shown.contains("รับรองข้อมูลถูกต้อง"));
}

// Every kind's line has a text for each of its headings, even for a record that holds nothing:
// a text too few would print every later one under the wrong heading.
TEST_F(Summaries, EveryKindHasATextUnderEachHeading) {
    // One empty row per kind must still give one text per heading, so each kind's line is exactly
    // as long as its headings.
    for (const ExchangeKindDefinition& kind : exchangeKinds()) {
        SCOPED_TRACE(kind.letter);
        MemData records(kind.main);
        records.appendRow();
        fillDisplayColumns(records, t.dm());
        ExportSummary s(kind.kind);
        s.addRecords(records, t.dm());
        ASSERT_EQ(s.lines().size(), 1);
        EXPECT_EQ(s.lines()[0].size(), s.headings().size());
    }
}

}  // namespace
