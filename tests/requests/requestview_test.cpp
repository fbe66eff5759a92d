// The request view: its computed texts, adequacy and interpretation lines, the three ways of
// opening it, and the window.
#include "faults.h"
#include "platform/SqlQuery.h"
#include "requests/RequestTexts.h"
#include "requests/RequestViewDialogLogic.h"
#include "requests/ui/RequestViewDialog.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

using namespace velmora;
using velmora::test::dropTable;
using velmora::test::insertRow;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {

// A counter shared by every test in the program, so each item gets a fresh TRAN_NO such as
// "I-000001". It is never reset.
int itemNo = 0;
void item(const QSqlDatabase& db, const QString& table, const QString& trNo, const QString& type,
          const QString& code, const QString& flag, const QString& note = {}) {
    const QString tranNo = QStringLiteral("I-%1").arg(++itemNo, 6, 10, QLatin1Char('0'));
    // pap_tr items use the TR_* columns and every other table the CATE_* columns. The note goes to
    // TR_NOTE or CATE_OTHER, and the flag marks whether the item is ticked.
    if (table == QLatin1String("pap_tr"))
        insertRow(db, table,
                  {{"TRAN_NO", tranNo},
                   {"TR_NO", trNo},
                   {"TR_TYPE", type},
                   {"TR_CODE", code},
                   {"SELECT_FLAG", flag},
                   {"TR_NOTE", note}});
    else
        insertRow(db, table,
                  {{"TRAN_NO", tranNo},
                   {"TR_NO", trNo},
                   {"CATE_TYPE", type},
                   {"CATE_SUB", code},
                   {"SELECT_FLAG", flag},
                   {"CATE_OTHER", note}});
}

// A request with every computed field filled and a result with limiting factors and
// interpretation items.
void addFullRequest(const QSqlDatabase& db) {
    // The request's columns feed each computed text checked below: name, both addresses, reason,
    // para, LMP, last Pap and specimen.
    insertRow(db, "pap_tran",
              {{"TR_NO", "12345-1-00000007"},
               {"MANUAL_NO", "A-55"},
               {"PAP_NO", "P/66"},
               {"OBTAIN_DATE", "2009-10-01"},
               {"HOSPITAL_NAME", "รพ.สต.บ้านนา"},
               {"TITLE_NAME", "นาง"},
               {"FIRST_NAME", "สมศรี"},
               {"LAST_NAME", "ใจดี"},
               {"BIRTH_STRING", "5 มี.ค. 2510"},
               {"AGE", 42.0},
               {"ID_NO", "3100100123456"},
               {"ADDRESS", "12/3"},
               {"MOO_NO", "5"},
               {"AREA_CODE", "100101"},
               {"LAW_ADDRESS", "99"},
               {"LAW_MOO_NO", "2"},
               {"LAW_AREA_CODE", "100102"},
               {"CHECKUP_SCR", "S"},
               {"CHECKUP_OTHER_DESC", "ไม่ใช้"},
               {"PARA_1", "2"},
               {"PARA_2", "0"},
               {"PARA_3", "1"},
               {"PARA_4", "2"},
               {"LMP_CODE", "Y"},
               {"LMP_YEAR", 3},
               {"PREV_PAP_CODE", "C"},
               {"PREV_PAP_DATE", "2007-03-05"},
               {"PREV_PAP_NO", "C-12"}});
    // The result row, tied to the request by TR_NO. Its ADEQUACY, CATE and RECOMMEND codes are
    // looked up as names in later tests.
    insertRow(db, "pap_lab",
              {{"TR_NO", "12345-1-00000007"},
               {"TRAN_NO", "54321-1-00000003"},
               {"CATE_100", "L-9"},
               {"CYTO_NO", "C/123"},
               {"RECEIVE_DATE", "2009-10-03"},
               {"REPORT_DATE", "2009-10-11"},
               {"HOSPITAL_LAB_NAME", "ศูนย์วิทยาศาสตร์การแพทย์"},
               {"ADEQUACY", "010"},
               {"ADEQUACY_PRESENCE", "011"},
               {"CATE", "200"},
               {"RECOMMEND", "1"}});
    const QString tr = QStringLiteral("12345-1-00000007");
    // Specimens 2 and 9 are ticked and 3 is not. The expected text lists only ticked items, each
    // with its note after "Other :".
    item(db, "pap_tr", tr, "SPECIMEN", "2", "Y");
    item(db, "pap_tr", tr, "SPECIMEN", "3", "N");
    item(db, "pap_tr", tr, "SPECIMEN", "9", "Y", "ช่องคลอดส่วนบน");
    item(db, "pap_tr", tr, "TREAT", "4", "Y");
    item(db, "pap_tr", tr, "CTRL_CH", "1", "Y");
    // Limiting factors 023 and 029 are ticked and 021 is not, so adequacyLines lists two factors
    // after the presence line.
    item(db, "pap_lab_sub", tr, "ADEQ_LIM", "023", "Y");
    item(db, "pap_lab_sub", tr, "ADEQ_LIM", "029", "Y", "มีเลือดปน");
    item(db, "pap_lab_sub", tr, "ADEQ_LIM", "021", "N");
    // Two interpretation items of CATE_2, the second with a note that is appended after its
    // description.
    item(db, "pap_lab_sub", tr, "CATE_2", "211", "Y");
    item(db, "pap_lab_sub", tr, "CATE_2", "102", "Y", "มาก");
}

}  // namespace

// An address with no sub-district still names the district and province, and empty parts are left
// out.
TEST(RequestTexts, ComputedTextsFromTheirColumns) {
    TestDb t;
    const AreaCache& areas = t.dm().areas();
    struct AddressCase {
        const char *address, *moo, *area, *expected;
    } addresses[] = {
        {"99", "2", "100102", "99 หมู่ที่ 2 ต.วังบูรพาภิรมย์ อ.พระนคร จ.กรุงเทพมหานคร"},
        {"99", "", "100102", "99 ต.วังบูรพาภิรมย์ อ.พระนคร จ.กรุงเทพมหานคร"},
        {"99", "2", "", "99 หมู่ที่ 2"},
        {"", "", "100100", " อ.พระนคร จ.กรุงเทพมหานคร"},  // a district code has no sub-district
        {"", "", "", ""},
    };
    // The expected text doubles as the failure message, which identifies the case.
    for (const AddressCase& c : addresses)
        EXPECT_EQ(RequestTexts::fullRegisteredAddress(areas, QString::fromUtf8(c.address),
                                                      QString::fromUtf8(c.moo),
                                                      QString::fromUtf8(c.area)),
                  QString::fromUtf8(c.expected))
            << c.expected;

    // Code S gives "Checkup Screening" and ignores the text. Code O returns the text as given.
    EXPECT_EQ(RequestTexts::reason("S", "อื่น ๆ"), QStringLiteral("Checkup Screening"));
    EXPECT_EQ(RequestTexts::reason("O", "ตกขาว"), QStringLiteral("ตกขาว"));
    EXPECT_EQ(RequestTexts::para("2", "0", "1", "2"), QStringLiteral("2 - 0 - 1 - 2"));
    // The four parts are always joined by " - ", so empty values leave only the separators.
    EXPECT_EQ(RequestTexts::para("", "", "", ""), QStringLiteral(" -  -  - "));

    struct LmpCase {
        const char *code, *year, *expected;
    } lmps[] = {
        {"D", "", "07 ก.ย. 2552"},
        {"R", "", "จำไม่ได้"},
        {"Y", "3", "หมดประจำเดือนแล้ว 3 ปี"},
        {"", "3", ""},
        {"X", "", ""},
    };
    // D formats the date with a Thai short month. R gives the remembered-not text and Y gives the
    // years. An empty or unknown code gives nothing, even with a year.
    for (const LmpCase& c : lmps)
        EXPECT_EQ(RequestTexts::lmpText(c.code, QDate(2009, 9, 7), c.year),
                  QString::fromUtf8(c.expected))
            << c.code;

    struct LastPapCase {
        const char* code;
        QDate date;
        const char *number, *expected;
    } lastPaps[] = {
        {"N", QDate(2007, 3, 5), "C-12", "ไม่มี"},
        {"C", QDate(2007, 3, 5), "C-12",
         "มีผล Cytological Report ตรวจวันที่ 05 มี.ค. 2550 เบอร์เก่า C-12 "},
        {"S", QDate(), "", "มีผล Surgical Pathology Report "},
        {"S", QDate(2007, 3, 5), "", "มีผล Surgical Pathology Report ตรวจวันที่ 05 มี.ค. 2550 "},
        {"", QDate(), "C-12", "มีผล เบอร์เก่า C-12 "},
    };
    // Each part ends in a space. A null date leaves out the date part and an empty number leaves
    // out the old number. N gives only "ไม่มี".
    for (const LastPapCase& c : lastPaps)
        EXPECT_EQ(RequestTexts::lastPap(c.code, c.date, c.number), QString::fromUtf8(c.expected))
            << c.expected;
}

TEST(RequestTexts, ItemListsAndResultLinesFromTheDatabase) {
    TestDb t;
    addFullRequest(t.db());
    const QString tr = QStringLiteral("12345-1-00000007");
    // Each ticked item is followed by three spaces. An unknown request number gives an empty text.
    EXPECT_EQ(RequestTexts::specimen(t.dm(), tr),
              QStringLiteral("Cervical   Other : ช่องคลอดส่วนบน   "));
    EXPECT_EQ(RequestTexts::treatment(t.dm(), tr), QStringLiteral("Cryotherapy   "));
    EXPECT_FALSE(RequestTexts::birthControl(t.dm(), tr).isEmpty());
    EXPECT_TRUE(RequestTexts::specimen(t.dm(), QStringLiteral("other")).isEmpty());

    // Presence when nothing was rejected, then each ticked limiting factor.
    EXPECT_EQ(
        RequestTexts::adequacyLines(t.dm(), tr, QString(), QStringLiteral("011")),
        (QStringList{QStringLiteral("     Presence of endocervical/transformation zone component"),
                     QStringLiteral("     Scant cellularity   "),
                     QStringLiteral("     Other : มีเลือดปน   ")}));
    // A rejected specimen shows the reject description first, not the presence.
    EXPECT_EQ(RequestTexts::adequacyLines(t.dm(), tr, QStringLiteral("031"), QStringLiteral("011"))
                  .first(),
              QStringLiteral("     Specimen rejected/not processed"));

    // Group heading, the full description, the note.
    EXPECT_EQ(
        RequestTexts::interpretationLines(t.dm(), tr),
        (QStringList{QStringLiteral("     Squamous cell : Atypical squamous cells of undetermined "
                                    "significance   "),
                     QStringLiteral("     Organisms : Fungal organisms morphologically consistent "
                                    "with Candida spp. : มาก   ")}));

    // An item without a group and without a full description.
    SqlQuery(t.db(),
             QStringLiteral("INSERT INTO id_pap (ID_TYPE, ID_CODE, ID_DESC, ID_PARENT) VALUES "
                            "('CATE_2','399','อื่น ๆ','999')"))
        .exec();
    // R-2 has no request row, but its item alone is enough for an interpretation line. With no
    // group, the line holds the short description only.
    item(t.db(), "pap_lab_sub", "R-2", "CATE_2", "399", "Y");
    EXPECT_EQ(RequestTexts::interpretationLines(t.dm(), QStringLiteral("R-2")),
              QStringList{QStringLiteral("     อื่น ๆ   ")});

    EXPECT_EQ(RequestTexts::adequacyName(t.dm(), "010"),
              QStringLiteral("Satisfactory for evaluation"));
    EXPECT_EQ(RequestTexts::categoryName(t.dm(), "200"),
              QStringLiteral("Epithelial cell abnormalities"));
    EXPECT_EQ(RequestTexts::recommendationName(t.dm(), "1"),
              QStringLiteral("Repeat cytology in 6 months or colposcopy"));
    EXPECT_TRUE(RequestTexts::categoryName(t.dm(), "").isEmpty());
}

// Opening in All mode fills every request and result value from the full request.
TEST(RequestViewDialogLogic, ShowsARequestAndItsResult) {
    TestDb t;
    addFullRequest(t.db());
    ScriptedInteraction ui;
    RequestViewDialogLogic logic(t.dm(), ui);
    ASSERT_TRUE(logic.open(QStringLiteral("12345-1-00000007"), RequestViewDialogLogic::Mode::All));
    struct Expect {
        const char *key, *value;
    } expected[] = {
        {"full_pap", "12345-1-00000007 <A-55>"},
        {"OBTAIN_DATE", "01 ต.ค 2552"},
        {"full_name", "นางสมศรี ใจดี"},
        {"AGE", "42"},
        {"full_addr", "12/3 หมู่ที่ 5 พระบรมมหาราชวัง พระนคร กรุงเทพมหานคร"},
        {"full_law_addr", "99 หมู่ที่ 2 ต.วังบูรพาภิรมย์ อ.พระนคร จ.กรุงเทพมหานคร"},
        {"reason", "Checkup Screening"},
        {"para", "2 - 0 - 1 - 2"},
        {"lmp_str", "หมดประจำเดือนแล้ว 3 ปี"},
        {"last_pap", "มีผล Cytological Report ตรวจวันที่ 05 มี.ค. 2550 เบอร์เก่า C-12 "},
        {"specimen", "Cervical   Other : ช่องคลอดส่วนบน   "},
        {"full_cyto", "54321-1-00000003 <L-9>"},
        {"CYTO_NO", "C/123"},
        {"RECEIVE_DATE", "03 ต.ค 2552"},
        {"REPORT_DATE", "11 ต.ค 2552"},
        {"adeq_name", "Satisfactory for evaluation"},
        {"cate_name", "Epithelial cell abnormalities"},
        {"recom_name", "Repeat cytology in 6 months or colposcopy"},
    };
    // full_addr is expected without the ต./อ./จ. prefixes that full_law_addr carries.
    for (const Expect& e : expected)
        EXPECT_EQ(logic.value(QString::fromLatin1(e.key)), QString::fromUtf8(e.value)) << e.key;
    EXPECT_TRUE(logic.hasResult());
    // The same three adequacy lines and two interpretation lines as in RequestTexts.
    EXPECT_EQ(logic.adequacyLines().size(), 3);
    EXPECT_EQ(logic.interpretationLines().size(), 2);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST(RequestViewDialogLogic, ARequestWithoutAResultOrAreaShowsEmptyFields) {
    TestDb t;
    insertRow(t.db(), "pap_tran",
              {{"TR_NO", "R-1"},
               {"ADDRESS", "12/3"},
               {"MOO_NO", "5"},
               {"PREV_PAP_CODE", "N"},
               {"FIRST_NAME", "ดาว"}});
    ScriptedInteraction ui;
    RequestViewDialogLogic logic(t.dm(), ui);
    ASSERT_TRUE(logic.open(QStringLiteral("R-1"), RequestViewDialogLogic::Mode::All));
    // With no AREA_CODE, the home address is empty even though ADDRESS and MOO_NO are set.
    // fullRegisteredAddress, by contrast, returns "99 หมู่ที่ 2" for an empty area.
    EXPECT_TRUE(logic.value("full_addr").isEmpty()) << "no area code: no home address";
    EXPECT_EQ(logic.value("last_pap"), QStringLiteral("ไม่มี"));
    EXPECT_FALSE(logic.hasResult());
    // With no pap_lab row, every result field is empty.
    for (const ViewField& f : RequestViewDialogLogic::resultFields())
        EXPECT_TRUE(logic.value(f.key).isEmpty()) << f.key.toStdString();
    EXPECT_TRUE(logic.adequacyLines().isEmpty());

    // Opening a missing number fails, clears the values from the last open and shows no message.
    EXPECT_FALSE(logic.open(QStringLiteral("nothing"), RequestViewDialogLogic::Mode::All));
    EXPECT_TRUE(logic.value("full_name").isEmpty());
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST(RequestViewDialogLogic, OpeningModesChooseTheTabs) {
    using Mode = RequestViewDialogLogic::Mode;
    struct Case {
        const char* name;
        Mode mode;
        bool request, result;
        RequestViewDialogLogic::Tab first;
    } cases[] = {
        {"both", Mode::All, true, true, RequestViewDialogLogic::RequestTab},
        {"the request", Mode::RequestOnly, true, false, RequestViewDialogLogic::RequestTab},
        {"the result", Mode::ResultOnly, false, true, RequestViewDialogLogic::ResultTab},
    };
    TestDb t;
    ScriptedInteraction ui;
    RequestViewDialogLogic logic(t.dm(), ui);
    for (const Case& c : cases) {
        // Which tabs show depends only on the mode. The number "x" matches no request, and the
        // result of open is ignored.
        logic.open(QStringLiteral("x"), c.mode);
        EXPECT_EQ(logic.requestTabVisible(), c.request) << c.name;
        EXPECT_EQ(logic.resultTabVisible(), c.result) << c.name;
        EXPECT_EQ(logic.firstTab(), c.first) << c.name;
    }
}

TEST(RequestViewDialogLogic, ADatabaseFailureIsShownAndLeavesTheViewEmpty) {
    TestDb t;
    addFullRequest(t.db());
    // Without pap_lab_sub, loading the lines fails. open returns false, shows one error and clears
    // the view.
    dropTable(t.db(), QStringLiteral("pap_lab_sub"));
    ScriptedInteraction ui;
    RequestViewDialogLogic logic(t.dm(), ui);
    EXPECT_FALSE(logic.open(QStringLiteral("12345-1-00000007"), RequestViewDialogLogic::Mode::All));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(logic.value("full_pap").isEmpty());
}

TEST(RequestViewDialog, OpensOnTheResultTabOnlyFromTheRequestForm) {
    TestDb t;
    addFullRequest(t.db());
    ScriptedInteraction ui;
    RequestViewDialog window(t.dm(), ui);
    // Result-only mode hides the request tab and opens on the result tab, which is checked and
    // current.
    window.openRequest(QStringLiteral("12345-1-00000007"),
                       RequestViewDialogLogic::Mode::ResultOnly);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("แสดงข้อมูลใบส่งตรวจ Pap Smear"));
    EXPECT_FALSE(window.tabButton(RequestViewDialogLogic::RequestTab)->isVisible());
    EXPECT_TRUE(window.tabButton(RequestViewDialogLogic::ResultTab)->isChecked());
    EXPECT_EQ(window.currentTab(), RequestViewDialogLogic::ResultTab);
    EXPECT_EQ(qobject_cast<QLineEdit*>(window.valueWidget("full_cyto"))->text(),
              QStringLiteral("54321-1-00000003 <L-9>"));
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(window.valueWidget("interpretation_lines"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("     Squamous cell : ")));
}
