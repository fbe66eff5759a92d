// The printed request forms and the cytology report: their placed texts in order, checked
// against golden files, one A4 page each inside the forms' margins.
#include "cytology/CytologyPrintouts.h"
#include "golden.h"
#include "platform/SqlQuery.h"
#include "platform/ui/ReportLayout.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// One page, everything inside the margins (5 top and bottom, 10 left, 5 right).
void expectOnePage(const ReportLayout& layout) {
    EXPECT_EQ(layout.pageCount(), 1);
    const PageSetup& ps = layout.pageSetup();
    EXPECT_EQ(ps.top, 5);
    EXPECT_EQ(ps.bottom, 5);
    EXPECT_EQ(ps.left, 10);
    EXPECT_EQ(ps.right, 5);
    // A4 is 210 by 297 mm, so with these margins every text must lie between x 10 and 205 and end
    // by y 292. The 1e-6 allows for floating-point error.
    for (const PlacedText& t : layout.placedTexts()) {
        EXPECT_GE(t.rect.left(), 10 - 1e-6) << t.text.toStdString();
        EXPECT_LE(t.rect.right(), 205 + 1e-6) << t.text.toStdString();
        EXPECT_LE(t.rect.bottom(), 292 + 1e-6) << t.text.toStdString();
    }
}

// Sets up one site, facility H1, and request 12345-1-00000007 with every field the printouts show,
// plus four request items. Results and result items are added per test.
class Printouts : public ::testing::Test {
protected:
    Printouts() {
        t.setUpSite();
        insertRow(t.db(), "id_hospital",
                  {{"CODE", "H1"}, {"TITLE", "รพ.สต."}, {"NAME", "บ้านสวน"}, {"AREA", "500101"}});
        insertRow(t.db(), "pap_tran",
                  {{"TR_NO", "12345-1-00000007"},
                   {"MANUAL_NO", "U/67-015"},
                   {"PAP_NO", "P-88"},
                   {"HN_NO", "HN-451"},
                   {"ID_NO", "3500000000019"},
                   {"TITLE_NAME", "นาง"},
                   {"FIRST_NAME", "พรรณิภา"},
                   {"LAST_NAME", "ศรีสุวรรณ"},
                   {"BIRTH_STRING", "5 มี.ค. 2520"},
                   {"AGE", 47},
                   {"OBTAIN_DATE", "2024-06-03"},
                   {"ADDRESS", "12/3"},
                   {"MOO_NO", "5"},
                   {"AREA_CODE", "500101"},
                   {"LAW_ADDRESS", "99"},
                   {"LAW_MOO_NO", ""},
                   {"LAW_AREA_CODE", "500101"},
                   {"HOSPITAL_CODE", "H1"},
                   {"HOSPITAL_NAME", "รพ.สต.บ้านสวน"},
                   {"PERFORM_NAME", "สมใจ รักงาน"},
                   {"PARA_1", "2"},
                   {"PARA_2", "0"},
                   {"PARA_3", "1"},
                   {"PARA_4", "2"},
                   {"LAST_CHILD_YR", "8"},
                   {"LMP_CODE", "Y"},
                   {"LMP_YEAR", 3},
                   {"CLINICAL_FINDING", "ตกขาวมีกลิ่น"},
                   {"CLINICAL_DX", "Checkup Screening"},
                   {"PREV_PAP_CODE", "C"},
                   {"PREV_PAP_DATE", "2021-02-01"},
                   {"PREV_PAP_NO", "C-64/120"},
                   {"PREV_RESULT", "Negative for Intraepithelial Lesion or Malignancy"}});
        int n = 0;
        // n is captured by reference, so the items are numbered T-001 to T-004 and each gets its
        // own TRAN_NO.
        const auto item = [&](const char* type, const char* code, const char* note) {
            insertRow(t.db(), "pap_tr",
                      {{"TRAN_NO", QStringLiteral("T-%1").arg(++n, 3, 10, QLatin1Char('0'))},
                       {"TR_NO", "12345-1-00000007"},
                       {"TR_TYPE", type},
                       {"TR_CODE", code},
                       {"TR_NOTE", note},
                       {"SELECT_FLAG", "Y"}});
        };
        item("SPECIMEN", "2", "");
        item("SPECIMEN", "9", "ป้ายจากช่องคลอด");
        item("TREAT", "4", "");
        item("CTRL_CH", "3", "5 ปี");
    }

    // Starts from a result row for the request with lab, dates and staff filled in, then lays the
    // given columns over it; a given column replaces the default of the same name.
    void addResult(const QVariantMap& columns) {
        QVariantMap row{{"TR_NO", "12345-1-00000007"},
                        {"TRAN_NO", "12345-1-00000021"},
                        {"CYTO_NO", "L67-0042"},
                        {"HOSPITAL_LAB_NAME", "โรงพยาบาลสาธิต"},
                        {"RECEIVE_DATE", "2024-06-05"},
                        {"REPORT_DATE", "2024-06-13"},
                        {"SCREENER_NAME", "นางสาวเพ็ญ ศรีสุข"},
                        {"SCREENER_POS_NAME", "นักเทคนิคการแพทย์"},
                        {"PATHO_NAME", "นายแพทย์สมชาย ตั้งใจ"},
                        {"PATHO_POS_NAME", "พยาธิแพทย์"}};
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            row.insert(it.key(), it.value());
        insertRow(t.db(), "pap_lab", row);
    }

    // m_items numbers the result items S-001, S-002 and so on within one test, so TRAN_NO never
    // repeats.
    void addItem(const char* type, const char* code, const char* other) {
        insertRow(t.db(), "pap_lab_sub",
                  {{"TRAN_NO", QStringLiteral("S-%1").arg(++m_items, 3, 10, QLatin1Char('0'))},
                   {"TR_NO", "12345-1-00000007"},
                   {"CATE_TYPE", type},
                   {"CATE_SUB", code},
                   {"SELECT_FLAG", "Y"},
                   {"CATE_OTHER", other}});
    }

    TestDb t;
    int m_items = 0;
};

TEST_F(Printouts, BlankRequestFormInBothHeaders) {
    const ReportLayout programme =
        ReportLayout::of(RequestFormPrintout::blank(PrintHeader::Programme, "โรงพยาบาลสาธิต"));
    expectOnePage(programme);
    // The programme header shows two pictures, listed in this order.
    EXPECT_EQ(programme.pagePictures(0),
              QStringList({":/pictures/programme.svg", ":/pictures/laboratory.svg"}));
    // expectGolden compares the texts, in placement order, with the stored file, so any change of
    // wording or order shows up.
    expectGolden(programme.texts(), "request_form_blank.txt");

    // The facility's name in place of the programme's, no emblems, no unit line.
    const ReportLayout facility =
        ReportLayout::of(RequestFormPrintout::blank(PrintHeader::Facility, "โรงพยาบาลสาธิต"));
    expectOnePage(facility);
    EXPECT_TRUE(facility.pagePictures(0).isEmpty());
    // The expected list starts from the programme form's texts. Only the lines removed here and
    // the new first line differ, so every other text and its order must match.
    QStringList expected = programme.texts();
    expected.removeAll("โครงการคัดกรองมะเร็งปากมดลูก");
    expected.removeIf([](const QString& s) { return s.startsWith("หน่วยทำ Pap smear"); });
    expected.prepend("โรงพยาบาลสาธิต");
    EXPECT_EQ(facility.texts(), expected);
}

TEST_F(Printouts, FilledRequestFormWithEveryComputedText) {
    const ReportLayout layout = ReportLayout::of(
        RequestFormPrintout::filled(t.dm(), "12345-1-00000007", PrintHeader::Programme));
    expectOnePage(layout);
    expectGolden(layout.texts(), "request_form_filled.txt");

    const ReportLayout facility = ReportLayout::of(
        RequestFormPrintout::filled(t.dm(), "12345-1-00000007", PrintHeader::Facility));
    EXPECT_TRUE(facility.pagePictures(0).isEmpty());
    // With the facility header, the first text is the facility's name.
    EXPECT_EQ(facility.texts().first(), "รพ.สต.บ้านสวน");
    EXPECT_FALSE(facility.texts().join('|').contains("หน่วยทำ Pap smear"));

    // A name longer than its box wraps inside it; the rows under it move down, still one page.
    SqlQuery(t.db(), "UPDATE pap_tran SET FIRST_NAME = ?, LAST_NAME = ?")
        .bind(QStringLiteral("พรรณิภาภรณ์วิไลลักษณ์"))
        .bind(QStringLiteral("ศรีสุวรรณวงศ์ไพบูลย์ชัยมงคลสวัสดิ์"))
        .exec();
    const ReportLayout longName = ReportLayout::of(
        RequestFormPrintout::filled(t.dm(), "12345-1-00000007", PrintHeader::Programme));
    expectOnePage(longName);
    // The name text begins with the title joined to the first name. Its box ends at 105 mm (margin
    // 10, x 28, width 67), and a height over 6 mm shows it wrapped onto more lines.
    for (const PlacedText& p : longName.placedTexts())
        if (p.text.startsWith("นางพรรณิภาภรณ์")) {
            EXPECT_LE(p.rect.right(), 10 + 28 + 67 + 1e-6);
            EXPECT_GT(p.rect.height(), 6);
        }

    // A request that is gone prints the blank form with a note.
    const QStringList gone =
        ReportLayout::of(RequestFormPrintout::filled(t.dm(), "NO-SUCH", PrintHeader::Programme))
            .texts();
    // The note quotes the unknown number, and the blank form's placeholder text is still printed.
    EXPECT_TRUE(gone.contains("ไม่พบข้อมูลการตรวจ Pap Smear เลขที่ NO-SUCH"));
    EXPECT_TRUE(gone.contains("_-_ _ _ _-_ _ _ _ _-_ _ -_"));
}

TEST_F(Printouts, ReportOfANegativeResult) {
    addResult({{"ADEQUACY", "010"},
               {"ADEQUACY_PRESENCE", "011"},
               {"CATE", "100"},
               {"RECOMMEND", "5"},
               {"COMMENT_DESC", "นัดตรวจซ้ำตามรอบ"}});
    const ReportLayout layout = ReportLayout::of(
        CytologyReportPrintout::build(t.dm(), "12345-1-00000007", PrintHeader::Programme));
    expectOnePage(layout);
    expectGolden(layout.texts(), "cytology_report_nilm.txt");
}

TEST_F(Printouts, ReportOfAnAbnormalResultWithItemsAndOtherTexts) {
    addResult({{"ADEQUACY", "010"},
               {"ADEQUACY_PRESENCE", "012"},
               {"CATE", "200"},
               {"RECOMMEND", "4"},
               {"COMMENT_DESC", "ควรส่งตรวจ Colposcopy ภายใน 4 สัปดาห์"}});
    addItem("ADEQ_LIM", "022", "มีเลือดปนมาก");
    addItem("CATE_2", "211", "");
    addItem("CATE_2", "232", "เซลล์ผิดปกติบริเวณปากมดลูกด้านซ้าย");
    const ReportLayout layout = ReportLayout::of(
        CytologyReportPrintout::build(t.dm(), "12345-1-00000007", PrintHeader::Facility));
    expectOnePage(layout);
    // With the facility header, the abnormal report also has no pictures on its page.
    EXPECT_TRUE(layout.pagePictures(0).isEmpty());
    expectGolden(layout.texts(), "cytology_report_abnormal.txt");
}

TEST_F(Printouts, ReportOfAnUnsatisfactorySpecimenAndOfNoResult) {
    // This result has no category and no recommendation, yet it must still print on one page
    // inside the margins.
    addResult({{"ADEQUACY", "030"}, {"ADEQUACY_PRESENCE", "011"}, {"ADEQUACY_REJECT", "031"}});
    const ReportLayout layout = ReportLayout::of(
        CytologyReportPrintout::build(t.dm(), "12345-1-00000007", PrintHeader::Programme));
    expectOnePage(layout);
    expectGolden(layout.texts(), "cytology_report_unsatisfactory.txt");

    const QStringList none =
        ReportLayout::of(CytologyReportPrintout::build(t.dm(), "NO-SUCH", PrintHeader::Programme))
            .texts();
    // A missing result prints a note naming the requested number.
    EXPECT_TRUE(none.contains("ไม่พบผลการตรวจเซลล์วิทยาของ Pap Smear เลขที่ NO-SUCH"));
}

TEST(CytologyReportPrintout, TurnaroundInWholeDaysWithTheSameDayCountedAsOne) {
    const QDate smear(2024, 6, 3);
    // The same day counts as 1, not 0. Ten days later gives 10, and an invalid end date gives an
    // empty text.
    EXPECT_EQ(CytologyReportPrintout::days(smear, smear), "1");
    EXPECT_EQ(CytologyReportPrintout::days(smear, smear.addDays(10)), "10");
    EXPECT_EQ(CytologyReportPrintout::days(smear, QDate()), "");
}

}  // namespace
