// The client history: the union of requests, referrals and activities of one national ID with
// their detail lines, the window, and the printed history.
#include "faults.h"
#include "frozenclock.h"
#include "golden.h"
#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/ui/ReportLayout.h"
#include "requests/ClientHistoryDialogLogic.h"
#include "requests/ClientHistoryPrintout.h"
#include "requests/ui/ClientHistoryDialog.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace velmora;
using velmora::test::dropTable;
using velmora::test::expectGolden;
using velmora::test::FrozenClock;
using velmora::test::insertRow;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {

const QString kId = QStringLiteral("3100100123456");

QVariantMap person(const QVariantMap& more) {
    QVariantMap row{{"TITLE_NAME", "นาง"},
                    {"FIRST_NAME", "สมศรี"},
                    {"LAST_NAME", "ใจดี"},
                    {"BIRTH_STRING", "5 มี.ค. 2510"},
                    {"ID_NO", kId}};
    row.insert(more);
    return row;
}

// Two requests (one read as abnormal), a referral and an activity of one woman, and a request
// of another woman. The activity shares its number with the first request, whose specimen
// items must not show as treatment methods.
void addHistory(const QSqlDatabase& db) {
    // This request has no pap_lab row. Its expected lines therefore end with a Cyto line whose
    // number and reading unit are both empty.
    insertRow(db, "pap_tran",
              person({{"TR_NO", "12345-1-00000001"},
                      {"OBTAIN_DATE", "2008-02-11"},
                      {"HOSPITAL_NAME", "รพ.สต.บ้านนา"}}));
    // The LAST_NAME override makes this request's header name differ from the other rows. The
    // later setCurrent and setCurrentCell checks depend on that difference.
    insertRow(db, "pap_tran",
              person({{"TR_NO", "12345-1-00000009"},
                      {"OBTAIN_DATE", "2009-10-01"},
                      {"HOSPITAL_NAME", "รพ.สต.บ้านนา"},
                      {"LAST_NAME", "ใจงาม"}}));
    // This result row belongs to the 2009-10-01 request only. Its CATE value yields the expected
    // result heading "Epithelial cell abnormalities".
    insertRow(db, "pap_lab",
              {{"TR_NO", "12345-1-00000009"},
               {"TRAN_NO", "54321-1-00000003"},
               {"CATE", "200"},
               {"HOSPITAL_LAB_NAME", "ศูนย์วิทยาศาสตร์การแพทย์"}});
    // Two of the three sub-items of that result have SELECT_FLAG Y. Only those two appear, joined
    // by "and", in the expected line "HSIL: CIN II and Candida spp.".
    insertRow(db, "pap_lab_sub",
              {{"TRAN_NO", "S1"},
               {"TR_NO", "12345-1-00000009"},
               {"CATE_TYPE", "CATE_2"},
               {"CATE_SUB", "231"},
               {"SELECT_FLAG", "Y"}});
    insertRow(db, "pap_lab_sub",
              {{"TRAN_NO", "S2"},
               {"TR_NO", "12345-1-00000009"},
               {"CATE_TYPE", "CATE_2"},
               {"CATE_SUB", "102"},
               {"SELECT_FLAG", "Y"}});
    // SELECT_FLAG N keeps this sub-item out of the expected result text.
    insertRow(db, "pap_lab_sub",
              {{"TRAN_NO", "S3"},
               {"TR_NO", "12345-1-00000009"},
               {"CATE_TYPE", "CATE_2"},
               {"CATE_SUB", "211"},
               {"SELECT_FLAG", "N"}});
    // This referral becomes the "R" row dated 2009-10-20. Its hospital and reason each form one
    // detail line.
    insertRow(db, "refer_tran",
              person({{"TR_NO", "12345-1-00000011"},
                      {"TR_DATE", "2009-10-20"},
                      {"REFER_TO_HOS_NAME", "โรงพยาบาลศูนย์ขอนแก่น"},
                      {"REASON_NAME", "ตรวจด้วยกล้องขยาย"}}));
    // HOS_FLAG H makes the first detail line name the treating hospital. The second test's
    // HOS_FLAG O row shows the other wording, which has no hospital.
    insertRow(db, "pap_activity",
              person({{"TR_NO", "12345-1-00000001"},
                      {"TR_DATE", "2009-11-05"},
                      {"HOS_FLAG", "H"},
                      {"FU_HOSPITAL_NAME", "โรงพยาบาลศูนย์ขอนแก่น"},
                      {"ICD_NAME", "CIN II"},
                      {"MORPHO_NAME", "Squamous"},
                      {"RESULT_GRADE_NAME", "II"},
                      {"RESULT_CODE_NAME", "หาย"}}));
    // The two FU items of this activity form the method text "Colposcopy and LEEP", even though
    // neither has a SELECT_FLAG.
    insertRow(db, "pap_tr",
              {{"TRAN_NO", "T1"},
               {"TR_NO", "12345-1-00000001"},
               {"TR_TYPE", "FU"},
               {"TR_CODE", "11"},
               {"TR_DETAIL", "Colposcopy"}});
    // This item has TR_TYPE SPECIMEN and the same TR_NO as the activity. It is expected to stay
    // out of the treatment methods even though it is flagged Y.
    insertRow(db, "pap_tr",
              {{"TRAN_NO", "T2"},
               {"TR_NO", "12345-1-00000001"},
               {"TR_TYPE", "SPECIMEN"},
               {"TR_CODE", "2"},
               {"TR_DETAIL", "Cervical"},
               {"SELECT_FLAG", "Y"}});
    insertRow(db, "pap_tr",
              {{"TRAN_NO", "T3"},
               {"TR_NO", "12345-1-00000001"},
               {"TR_TYPE", "FU"},
               {"TR_CODE", "13"},
               {"TR_DETAIL", "LEEP"}});
    // This request belongs to a different ID, so a query keyed on kId must not return it.
    insertRow(
        db, "pap_tran",
        {{"TR_NO", "12345-1-00000002"}, {"ID_NO", "1100100000001"}, {"OBTAIN_DATE", "2009-12-01"}});
}

}  // namespace

TEST(ClientHistoryDialogLogic, EveryKindOfRecordNewestFirstWithItsDetailLines) {
    TestDb t;
    addHistory(t.db());
    // The stored codes in this HPV row are expected to become the three text lines below. NEXT_DUE
    // 2009-12-30 is printed in the Buddhist era: 2009 + 543 = 2552.
    insertRow(t.db(), "hpv_tran",
              person({{"TR_NO", "12345-1-00000077"},
                      {"HOSPITAL_CODE", "12345"},
                      {"COLLECT_DATE", "2009-11-20"},
                      {"COLLECT_METHOD", "S"},
                      {"RESULT", "PHR"},
                      {"NEXT_STEP", "TRI"},
                      {"NEXT_DUE", "2009-12-30"}}));
    // At 2008-01-15 this VIA row is the oldest row, so it is expected last.
    insertRow(t.db(), "via_tran",
              person({{"TR_NO", "12345-1-00000088"},
                      {"TR_DATE", "2008-01-15"},
                      {"HOSPITAL_NAME", "รพ.สต.บ้านนา"},
                      {"VIA_RESULT", "1"}}));
    ScriptedInteraction ui;
    ClientHistoryDialogLogic logic(t.dm(), ui);
    logic.open(kId);
    const QVector<HistoryRow>& rows = logic.rows();
    // The six rows are HPV, activity, referral, the two requests of kId and VIA. The other woman's
    // request is excluded, and the rows are ordered newest first.
    ASSERT_EQ(rows.size(), 6);

    // Each entry gives the expected row code letter, ISO date and detail lines. The trailing
    // spaces in the activity lines are part of the expected text.
    struct Expect {
        const char *code, *date;
        QStringList lines;
    } expected[] = {
        {"H",
         "2009-11-20",
         {"ตรวจ HPV DNA เลขที่ : 12345-1-00000077 หน่วยเก็บตัวอย่าง : 12345",
          "ผลการตรวจ HPV : พบเชื้อ HPV ชนิดความเสี่ยงสูงอื่น (ไม่ใช่ 16/18)",
          "ขั้นตอนต่อไป : ตรวจคัดแยกด้วย Pap smear หรือ VIA (เชิญมารับการตรวจที่หน่วยบริการ) ภายใน 30 ธ.ค. "
          "2552"}},
        {"F",
         "2009-11-05",
         {"รักษาที่ : โรงพยาบาลศูนย์ขอนแก่น วิธีการรักษา : Colposcopy and LEEP", "การวินิจฉัยโรค : CIN II ",
          "Morphology : Squamous Grade : II ", "ผลการรักษา : หาย "}},
        {"R", "2009-10-20", {"ส่งต่อไปที่ : โรงพยาบาลศูนย์ขอนแก่น", "เหตุผลในการส่งต่อ : ตรวจด้วยกล้องขยาย"}},
        {"P",
         "2009-10-01",
         {"Ref.Pap No : 12345-1-00000009 หน่วยป้าย : รพ.สต.บ้านนา",
          "Ref.Cyto No : 54321-1-00000003 หน่วยอ่านผล : ศูนย์วิทยาศาสตร์การแพทย์",
          "ผลการตรวจ : Epithelial cell abnormalities", "HSIL: CIN II and Candida spp."}},
        {"P",
         "2008-02-11",
         {"Ref.Pap No : 12345-1-00000001 หน่วยป้าย : รพ.สต.บ้านนา", "Ref.Cyto No :  หน่วยอ่านผล : "}},
        {"V", "2008-01-15", {"คัดกรองด้วยวิธี VIA ที่ : รพ.สต.บ้านนา", "ผลการตรวจ VIA : ผลลบ"}},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].trCode, QString::fromLatin1(expected[i].code)) << i;
        EXPECT_EQ(rows[i].trDate,
                  QDate::fromString(QString::fromLatin1(expected[i].date), Qt::ISODate))
            << i;
        // detailLines() is compared as a whole list, so an extra, missing or reordered line fails
        // this check.
        EXPECT_EQ(rows[i].detailLines(), expected[i].lines) << i;
    }
    // The window's header follows the current row.
    EXPECT_EQ(logic.fullName(), QStringLiteral("นางสมศรี ใจดี"));
    // Index 3 is the 2009-10-01 request whose LAST_NAME was overridden. The name is title, first
    // name, a space, then last name: "นาง" + "สมศรี" + " " + "ใจงาม".
    logic.setCurrent(3);
    EXPECT_EQ(logic.fullName(), QStringLiteral("นางสมศรี ใจงาม"));
    EXPECT_EQ(logic.idNo(), kId);
    EXPECT_EQ(logic.birthString(), QStringLiteral("5 มี.ค. 2510"));
    // A successful open shows no message at all.
    EXPECT_TRUE(ui.shown.isEmpty());
}

// With HOS_FLAG O, the only line uses the other-method wording and omits FU_HOSPITAL_NAME. No
// pap_tr rows exist, so the method text after the colon is empty.
TEST(ClientHistoryDialogLogic, AnActivityTreatedElsewhereAndAnUnknownIdentity) {
    TestDb t;
    insertRow(t.db(), "pap_activity",
              person({{"TR_NO", "A-1"},
                      {"TR_DATE", "2010-01-02"},
                      {"HOS_FLAG", "O"},
                      {"FU_HOSPITAL_NAME", "ไม่แสดง"}}));
    ScriptedInteraction ui;
    ClientHistoryDialogLogic logic(t.dm(), ui);
    logic.open(kId);
    ASSERT_EQ(logic.rows().size(), 1);
    EXPECT_EQ(logic.rows()[0].detailLines(),
              QStringList{QStringLiteral("ตรวจรักษาด้วยวิธีอื่น วิธีการรักษา : ")});

    // An apostrophe in the key is a value, not SQL.
    logic.open(QStringLiteral("x' OR '1'='1"));
    // Reopening replaces the earlier single row. The quoted key matches no ID, so the list and the
    // name are both empty, and no error is shown.
    EXPECT_TRUE(logic.rows().isEmpty());
    EXPECT_TRUE(logic.fullName().isEmpty());
    EXPECT_TRUE(ui.shown.isEmpty());
}

// refer_tran is dropped, so part of the history query fails. The whole list comes back empty, not
// just the pap_tran rows, and exactly one error message is shown.
TEST(ClientHistoryDialogLogic, ADatabaseFailureIsShownAndLeavesTheListEmpty) {
    TestDb t;
    addHistory(t.db());
    dropTable(t.db(), QStringLiteral("refer_tran"));
    ScriptedInteraction ui;
    ClientHistoryDialogLogic logic(t.dm(), ui);
    logic.open(kId);
    EXPECT_TRUE(logic.rows().isEmpty());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("error"));
}

TEST(ClientHistoryPrintout, PrintsTheHistoryWithItsHeaderOnEveryPage) {
    TestDb t;
    t.setUpSite();
    // The site is reloaded after the UPDATE so that the printout reads the new ORG_NAME. It
    // appears in the golden text.
    SqlQuery(t.db(), QStringLiteral("UPDATE pap_init SET ORG_NAME = 'บ้านนา'")).exec();
    t.dm().site().reload();
    addHistory(t.db());
    ScriptedInteraction ui;
    ClientHistoryDialogLogic logic(t.dm(), ui);
    logic.open(kId);
    // The frozen clock is scoped inside the lambda, so the print time is fixed at 2009-12-09 08:05
    // only while printReport() builds the report. The layout outlives the clock.
    const ReportLayout layout = [&] {
        const FrozenClock clock(QDateTime(QDate(2009, 12, 9), QTime(8, 5)));
        return ReportLayout::of(logic.printReport());
    }();
    // The four history rows of kId fit on one page. The golden file then fixes every text of that
    // page.
    ASSERT_EQ(layout.pageCount(), 1);
    expectGolden(layout.texts(), QStringLiteral("history_print.txt"));

    // It also makes a PDF file.
    QTemporaryDir dir;
    const QString pdf = QDir(dir.path()).filePath("history.pdf");
    layout.writePdf(pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the first five bytes are checked; "%PDF-" is the standard PDF file signature.
    EXPECT_TRUE(f.read(5) == "%PDF-");
}

TEST(ClientHistoryPrintout, ALongHistoryRepeatsTheHeaderAndPageNumber) {
    // These rows are built without a database and passed straight to ClientHistoryPrintout::build,
    // with the person row, unit name and print time. Sixty rows are enough to need more than two
    // pages.
    QVector<HistoryRow> rows(60);
    for (int i = 0; i < rows.size(); ++i) {
        // Dates run backward one day per row, from 2009-01-01 (i = 0) to 59 days earlier (i = 59).
        rows[i].trDate = QDate(2009, 1, 1).addDays(-i);
        rows[i].det = QStringLiteral("ส่งต่อไปที่ : โรงพยาบาล %1").arg(i);
        rows[i].det2 = QStringLiteral("เหตุผลในการส่งต่อ : ตรวจติดตาม");
    }
    // Only fullName is set on the person row. This test checks nothing else from the header.
    HistoryRow who;
    who.fullName = QStringLiteral("นางสมศรี ใจดี");
    const ReportLayout layout = ReportLayout::of(ClientHistoryPrintout::build(
        rows, who, QStringLiteral("รพ.สต. บ้านนา"), QDateTime(QDate(2009, 12, 9), QTime(8, 5))));
    // More than two pages are required, so the repeated header is checked on at least three pages.
    ASSERT_GT(layout.pageCount(), 2);
    for (int p = 0; p < layout.pageCount(); ++p) {
        const QStringList texts = layout.pageTexts(p);
        EXPECT_EQ(texts.value(0), QStringLiteral("ประวัติการมารับบริการ"));
        // Page numbers in the text start at 1, while page indexes start at 0.
        EXPECT_TRUE(texts.contains(QStringLiteral("หน้า : %1").arg(p + 1))) << p;
        EXPECT_TRUE(texts.contains(QStringLiteral("รายละเอียด"))) << p;
    }
}

// The dialog shows four rows because no HPV or VIA rows are added here. Row 0 is the activity, row
// 1 the referral and row 2 the 2009-10-01 request.
TEST(ClientHistoryDialog, ListsTheRowsAndFollowsTheCurrentRow) {
    TestDb t;
    addHistory(t.db());
    ScriptedInteraction ui;
    ClientHistoryDialog window(t.dm(), ui);
    window.openHistory(kId);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ประวัติผู้รับบริการ"));
    ASSERT_EQ(window.grid()->rowCount(), 4);
    // The date column uses a two-digit day, an abbreviated Thai month and the Buddhist-era year:
    // 2009-11-05 becomes "05 พ.ย. 2552".
    EXPECT_EQ(window.grid()->item(0, 0)->text(), QStringLiteral("05 พ.ย. 2552"));
    // The detail column joins a row's detail lines with newlines.
    EXPECT_EQ(window.grid()->item(1, 1)->text(),
              QStringLiteral("ส่งต่อไปที่ : โรงพยาบาลศูนย์ขอนแก่น\nเหตุผลในการส่งต่อ : ตรวจด้วยกล้องขยาย"));
    // Moving the current cell to row 2 selects the request with the overridden last name. The name
    // box follows that row.
    window.grid()->setCurrentCell(2, 1);
    EXPECT_EQ(window.nameBox()->text(), QStringLiteral("นางสมศรี ใจงาม"));
}
