/*
 * Tests for the setup screens' logic, run against a scratch database: the code-list editor, the
 * lab and performer staff registers, the site identity form, and Thai dictionary order across
 * pickers, registers and shared code lists. Each test builds a TestDb with a site. It drives a
 * logic object through a ScriptedInteraction, which records every message shown and supplies
 * scripted yes/no answers, and then checks both the logic's rows and the tables directly. An
 * answer must be queued with ui.answer before the remove call that asks for confirmation.
 */
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "scriptedinteraction.h"
#include "setup/CodeListEditorLogic.h"
#include "setup/HospitalPickerLogic.h"
#include "setup/SiteIdentityLogic.h"
#include "setup/StaffRegisterLogic.h"
#include "testdb.h"
#include "thainames.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {
// Arguments for the Pap-smear reason list: the query, the title, a column label, the list type, an
// empty parent, and the trailing 2 passed as given.
CodeListArgs reasons() {
    return {"select * from ID_SETUP WHERE ID_TYPE = 'PAP_REA' order by ID_DESC",
            "เหตุผลในการมาตรวจ Pap Smear",
            "เหตุผล",
            "PAP_REA",
            "",
            2};
}
// Reads a count straight from the database, so the tests can check the tables without going
// through the editor.
int count(TestDb& t, const QString& sql, const QVariantList& v = {}) {
    return scalar(t.db(), sql, v).toInt();
}
}  // namespace

// Giving the site code 12345 lets the test check that a new code starts with it: the first saved
// row gets 1234510001.
TEST(CodeListEditor, AddsWithASiteCodeAndFindsTheSavedRow) {
    TestDb t;
    t.setUpSite("12345");
    ScriptedInteraction ui;
    CodeListEditorLogic editor(t.dm(), ui, reasons());
    // The caption is the title with a fixed prefix added in front.
    EXPECT_EQ(editor.caption(), QStringLiteral("กำหนดข้อมูลเหตุผลในการมาตรวจ Pap Smear"));
    EXPECT_EQ(editor.shownColumn(), "ID_DESC");
    // Four reasons come with the test database, before anything is added.
    EXPECT_EQ(editor.rowCount(), 4);  // the shipped reasons

    editor.add();
    // After add the editor stays in editing mode and will not close until the row is saved or
    // cancelled.
    EXPECT_FALSE(editor.canClose());
    // Text made only of blanks and a tab counts as empty: save refuses with exactly one red
    // message and keeps editing.
    editor.setEditText("   \t");
    EXPECT_FALSE(editor.save());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().caption, QStringLiteral("เก็บข้อมูล"));
    EXPECT_EQ(ui.last().text, QStringLiteral("กรุณาระบุรายการ  โปรดตรวจสอบ"));
    EXPECT_EQ(ui.last().tone, MessageTone::Red);
    EXPECT_TRUE(editor.editing());

    // After the save, current() points at the new row wherever it sorted, here row 0.
    editor.setEditText("ก่อนแต่งงาน");  // sorts first by description
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(editor.rowText(editor.current()), QStringLiteral("ก่อนแต่งงาน"));
    EXPECT_EQ(editor.text(editor.current(), "ID_CODE"), "1234510001");
    // The count goes from 4 to 5, which shows that an editor save reaches the shared code cache.
    EXPECT_EQ(t.dm().codes().list(CodeListId::PapReason).size(), 5);  // the shared list sees it

    // Renaming keeps the code and does not move the counter.
    editor.edit();
    // The new text sorts last, so the row moves to index 4 of 5 and current() follows it. Its code
    // stays the same and SET_CODE is still "0001" from the single add.
    editor.setEditText("ฮ ท้ายสุด");
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(editor.text(editor.current(), "ID_CODE"), "1234510001");
    EXPECT_EQ(editor.current(), 4);
    EXPECT_EQ(t.dm().site().readInit().value("SET_CODE").toString(), "0001");

    // Cancel drops an unsaved row.
    editor.add();
    // The row typed after add is never written: both the table and the editor still hold 5.
    editor.setEditText("ทิ้ง");
    editor.cancel();
    EXPECT_EQ(count(t, "SELECT count(*) FROM id_setup WHERE ID_TYPE = 'PAP_REA'"), 5);
    EXPECT_EQ(editor.rowCount(), 5);
}

// When a parent is given in the arguments, new rows get it as ID_PARENT, as the Laser row shows.
TEST(CodeListEditor, ParentListsAndLocks) {
    TestDb t;
    t.setUpSite();
    ScriptedInteraction ui;
    CodeListEditorLogic methods(
        t.dm(), ui,
        {"select * from ID_SETUP WHERE ID_TYPE = 'TREAT_FU' and id_parent = '1' order by ID_DESC",
         "กำหนดวิธีการตรวจรักษา", "วิธีการตรวจรักษา", "TREAT_FU", "1", 2});
    // Seven TREAT_FU entries with parent '1' come with the test database.
    EXPECT_EQ(methods.rowCount(), 7);
    methods.add();
    methods.setEditText("Laser");
    ASSERT_TRUE(methods.save());
    EXPECT_EQ(scalar(t.db(), "SELECT ID_PARENT FROM id_setup WHERE ID_DESC = 'Laser'").toString(),
              "1");

    // Ordered by code, row 0 is a locked entry. Removing it reports an error without asking, but
    // renaming it still saves.
    CodeListEditorLogic titles(t.dm(), ui,
                               {"select * from ID_SETUP WHERE ID_TYPE = 'TITLE' order by ID_CODE",
                                "คำนำหน้า", "คำนำหน้า", "TITLE", "", 2});
    titles.setCurrent(0);  // นาง, locked
    titles.remove();
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_EQ(ui.last().text, QStringLiteral("ไม่สามารถลบได้."));
    titles.edit();
    titles.setEditText("นางคนใหม่");
    EXPECT_TRUE(titles.save());  // a locked entry may be renamed

    // No site code is given here, yet the new title gets 1234510002, right after Laser's
    // 1234510001. The default site has the same prefix and the counter is shared across lists.
    titles.add();
    titles.setEditText("ด.ญ.");
    ASSERT_TRUE(titles.save());
    // Answering no to the confirmation keeps all 3 rows. Answering yes on the next remove drops
    // the count to 2.
    ui.answer(false);
    titles.remove();
    EXPECT_EQ(ui.last().text, QStringLiteral("ยืนยันการลบข้อมูล TITLE : 1234510002"));
    EXPECT_EQ(titles.rowCount(), 3);
    ui.answer(true);
    titles.remove();
    EXPECT_EQ(titles.rowCount(), 2);
}

// RECOM lives in ID_PAP and is ordered by criterion descending, then code, through the dialect's
// ORDER BY. A pap_lab row with RECOMMEND '1' puts code 1 in use.
TEST(CodeListEditor, RecommendationsInUseStay) {
    TestDb t;
    t.setUpSite();
    SqlQuery(t.db(), "INSERT INTO pap_lab (TRAN_NO, TR_NO, RECOMMEND) VALUES ('L1', 'R1', '1')")
        .exec();
    ScriptedInteraction ui;
    CodeListEditorLogic recom(
        t.dm(), ui,
        {"select * from ID_PAP WHERE ID_TYPE = 'RECOM' order by " +
             SqlDialect::forDatabase(t.db()).orderBy("id_criteria desc,ID_code"),
         "กำหนด Recommendation", "Recommendation", "RECOM", "", 2});
    EXPECT_EQ(recom.caption(), QStringLiteral("กำหนดข้อมูลกำหนด Recommendation"));
    // Code 8 is at the top because rows are ordered by criterion, highest first.
    EXPECT_EQ(recom.text(0, "ID_CODE"), "8");
    recom.add();
    recom.setEditText("Refer");
    ASSERT_TRUE(recom.save());
    // No criterion: after the LockNote rows, among the others by code.
    EXPECT_EQ(recom.current(), 3);
    EXPECT_EQ(recom.rowText(3), "Refer");
    // The editor does not set ID_CRITERIA on an added row, so it is stored as null.
    EXPECT_TRUE(scalar(t.db(), "SELECT ID_CRITERIA FROM id_pap WHERE ID_DESC = 'Refer'").isNull());
    recom.setCurrent(2);  // code 1, named by a result
    ASSERT_EQ(recom.text(2, "ID_CODE"), "1");
    // Code 1 is referenced by the pap_lab row, so removing it only shows an error. The table keeps
    // 8 rows: 7 shipped plus Refer.
    recom.remove();
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_EQ(count(t, "SELECT count(*) FROM id_pap WHERE ID_TYPE = 'RECOM'"), 8);
}

// Save checks the name first and the position second, so each missing field gets its own message,
// in that order.
TEST(StaffRegisters, RolesCodesAndInUseTests) {
    TestDb t;
    t.setUpSite("12345");
    ScriptedInteraction ui;
    LabStaffRegisterLogic pathologists(t.dm(), ui, LabStaffRegisterLogic::Staff::Patho);
    pathologists.add();
    pathologists.setName("  ");
    EXPECT_FALSE(pathologists.save());
    EXPECT_EQ(ui.last().text, QStringLiteral("กรุณาระบุชื่อ  โปรดตรวจสอบ"));
    pathologists.setName("พญ.สมหญิง ตรวจดี");
    EXPECT_FALSE(pathologists.save());
    EXPECT_EQ(ui.last().text, QStringLiteral("กรุณาระบุตำแหน่ง  โปรดตรวจสอบ"));
    pathologists.setPosition("6");
    ASSERT_TRUE(pathologists.save());
    // Pathologists are stored under the LAB_CODE type with ID_LOCK 3. The Patho list sees the row
    // while the Lab list stays empty, so the lock value is what tells them apart.
    EXPECT_EQ(scalar(t.db(), "SELECT ID_TYPE || ID_LOCK || ID_CODE FROM id_setup WHERE ID_DESC = ?",
                     {QStringLiteral("พญ.สมหญิง ตรวจดี")})
                  .toString(),
              "LAB_CODE31234510001");
    EXPECT_EQ(pathologists.positionName(0), QStringLiteral("พยาธิแพทย์"));
    EXPECT_EQ(t.dm().codes().list(CodeListId::Patho).size(), 1);
    EXPECT_TRUE(t.dm().codes().list(CodeListId::Lab).isEmpty());

    LabStaffRegisterLogic screeners(t.dm(), ui, LabStaffRegisterLogic::Staff::Screener);
    screeners.add();
    screeners.setName("ผู้ตรวจ ก");
    screeners.setPosition("5");
    ASSERT_TRUE(screeners.save());
    // The screener's code is put into pap_lab.SCREENER_CODE, so the next remove refuses with an
    // "in use" message and asks nothing.
    const QString code = screeners.text(0, "ID_CODE");
    SqlQuery(t.db(), "INSERT INTO pap_lab (TRAN_NO, TR_NO, SCREENER_CODE) VALUES ('L1', 'R1', ?)")
        .bind(code)
        .exec();
    screeners.remove();
    EXPECT_EQ(ui.last().caption, QStringLiteral("ลบข้อมูล"));
    EXPECT_EQ(ui.last().text, QStringLiteral("ไม่สามารถลบข้อมูล Screener ได้ เนื่องจากมีการนำไปใช้แล้ว"));
    // Once the reference is gone, removal asks for confirmation naming the person, and with a yes
    // the register is empty.
    SqlQuery(t.db(), "DELETE FROM pap_lab").exec();
    ui.answer(true);
    screeners.remove();
    EXPECT_EQ(ui.last().text, QStringLiteral("ยืนยันการลบข้อมูล ผู้ตรวจ ก"));
    EXPECT_EQ(screeners.rowCount(), 0);

    // The code 1234510003 shows that the counter carries on across registers in the same database:
    // pathologist 10001, screener 10002.
    PerformerRegisterLogic providers(t.dm(), ui);
    providers.add();
    providers.setName("พยาบาล ข");
    providers.setPosition("2");
    ASSERT_TRUE(providers.save());
    SqlQuery(t.db(), "INSERT INTO via_tran (TR_NO, PERFORM_CODE) VALUES ('V1', ?)")
        .bind(providers.text(0, "ID_CODE"))
        .exec();
    // A reference from via_tran does not block removal. The confirmation names the list type and
    // the code, not the person.
    ui.answer(true);  // used only in a VIA screening: not protected
    providers.remove();
    EXPECT_EQ(ui.last().text, QStringLiteral("ยืนยันการลบข้อมูล PER_CODE : 1234510003"));
    EXPECT_EQ(providers.rowCount(), 0);

    // Leaving while adding discards the row.
    providers.add();
    providers.setName("ไม่เก็บ");
    // The row typed after add is never written, so no PER_CODE row exists afterwards.
    providers.cancel();
    EXPECT_EQ(count(t, "SELECT count(*) FROM id_setup WHERE ID_TYPE = 'PER_CODE'"), 0);

    // Positions are edited in the code-list editor, then reloaded; a position without a name
    // (written by another program) comes first, as SQLite sorts it.
    SqlQuery(t.db(), "INSERT INTO id_setup (ID_TYPE, ID_CODE) VALUES ('PER_POS', '99')").exec();
    // definePositions opens the code-list editor through the interaction, and openedWith recovers
    // the arguments it was given. Those same arguments are then used to build a real editor.
    providers.definePositions();
    const CodeListArgs opened = openedWith<screens::CodeListEditor>(ui.last());
    EXPECT_EQ(opened.title, QStringLiteral("ตำแหน่งของผู้ให้บริการ"));
    EXPECT_EQ(opened.listType, "PER_POS");
    CodeListEditorLogic positions(t.dm(), ui, opened);
    ASSERT_GT(positions.rowCount(), 1);
    EXPECT_EQ(positions.text(0, "ID_CODE"), "99");
}

// Two extra hospitals are added. Their areas begin with 57 and 50, so filtering on province "57"
// keeps only one, and an empty province shows both again.
TEST(SiteIdentity, SavesNameAndTitleAndAddsTheSiteOnce) {
    TestDb t;
    t.setUpSite("12345");
    SqlQuery(t.db(),
             "INSERT INTO id_hospital (CODE, NAME, TITLE, AREA) VALUES "
             "('23456', 'จังหวัดทดลอง', 'สนง.สาธารณสุขจังหวัด', '570100'), ('34567', 'บ้านนา', 'รพ.สต.', "
             "'500101')")
        .exec();
    ScriptedInteraction ui;
    SiteIdentityLogic form(t.dm(), ui, SiteIdentityLogic::Options::siteIdentity());
    form.open();
    EXPECT_EQ(form.hospitals().size(), 2);
    form.setProvince("57");
    ASSERT_EQ(form.hospitals().size(), 1);
    form.setProvince("");
    // orgCode is set directly. leaveCode then sets orgCw to "Y", and moving to another code does
    // not clear it.
    form.orgCode = "23456";
    form.leaveCode();
    EXPECT_EQ(form.orgCw, "Y");
    form.orgCode = "34567";
    form.leaveCode();
    EXPECT_EQ(form.orgCw, "Y");  // never unticked
    form.orgCode = "23456";
    // ok() is called twice on purpose. The chosen hospital is copied into id_hospital_local only
    // once, and the site row takes its name, area and title.
    ASSERT_TRUE(form.ok());
    ASSERT_TRUE(form.ok());
    const QVariantMap row = t.dm().site().readInit();
    EXPECT_EQ(row.value("ORG_NAME").toString(), QStringLiteral("จังหวัดทดลอง"));
    EXPECT_EQ(row.value("AREA_CODE").toString(), "570100");
    EXPECT_EQ(t.dm().site().orgTitle(), QStringLiteral("สนง.สาธารณสุขจังหวัด"));
    EXPECT_EQ(t.dm().site().orgCw(), "Y");
    EXPECT_EQ(count(t, "SELECT count(*) FROM id_hospital_local WHERE CODE = '23456'"), 1);
}

// The hospital picker, the site-identity lookup, staff registers and the shared code lists
// list their names as a Thai dictionary does.
TEST(ThaiOrder, PickersRegistersAndCodeLists) {
    TestDb t;
    t.setUpSite();
    // The shuffled names go into three places: hospitals, PER_CODE staff and PAP_REA reasons. Each
    // place must list them in the order thaiNamesInOrder gives.
    const QStringList names = test::thaiNamesShuffled();
    HospitalPickerLogic picker(t.dm());
    picker.open();
    ASSERT_FALSE(picker.provinces().isEmpty());
    // The first two characters of the first province's code, followed by "0101", form a six-digit
    // area inside that province. setProvince(0) then selects that same province.
    const QString province = picker.provinces().first()->code.left(2);
    for (int i = 0; i < names.size(); ++i) {
        SqlQuery(t.db(),
                 "INSERT INTO id_hospital (CODE, NAME, TITLE, AREA) VALUES (?, ?, 'รพ.', ?)")
            .bind(QStringLiteral("H%1").arg(i))
            .bind(names[i])
            .bind(province + "0101")
            .exec();
        // One statement inserts both a PER_CODE row with parent '1' and a PAP_REA row with a null
        // parent for each name.
        SqlQuery(t.db(),
                 "INSERT INTO id_setup (ID_TYPE, ID_CODE, ID_DESC, ID_PARENT) "
                 "VALUES ('PER_CODE', ?, ?, '1'), ('PAP_REA', ?, ?, NULL)")
            .bind(QStringLiteral("S%1").arg(i))
            .bind(names[i])
            .bind(QStringLiteral("R%1").arg(i))
            .bind(names[i])
            .exec();
    }
    picker.setProvince(0);
    QStringList listed;
    for (const auto& h : picker.hospitals())
        listed << h.name;
    EXPECT_EQ(listed, test::thaiNamesInOrder());

    ScriptedInteraction ui;
    SiteIdentityLogic site(t.dm(), ui, SiteIdentityLogic::Options::siteIdentity());
    site.open();
    // Unlike the picker, the site form is filtered by the two-character province prefix, not by an
    // index.
    site.setProvince(province);
    listed.clear();
    for (const auto& h : site.hospitals())
        listed << h.name;
    EXPECT_EQ(listed, test::thaiNamesInOrder());
    QStringList provinces;
    for (const auto& p : site.provinces())
        provinces << p.changwat;
    // Province names must follow Thai order, so only relative positions and the last entry are
    // checked.
    EXPECT_LT(provinces.indexOf("ชุมพร"), provinces.indexOf("เชียงใหม่"));
    EXPECT_LT(provinces.indexOf("เชียงใหม่"), provinces.indexOf("ตาก"));
    EXPECT_EQ(provinces.last(), "อุบลราชธานี");

    PerformerRegisterLogic staff(t.dm(), ui);
    listed.clear();
    for (int i = 0; i < staff.rowCount(); ++i)
        listed << staff.text(i, "ID_DESC");
    EXPECT_EQ(listed, test::thaiNamesInOrder());

    listed.clear();
    // The shared reason list also holds the shipped reasons, so only the inserted names are kept
    // before the order is compared.
    for (const CodeEntry& e : t.dm().codes().list(CodeListId::PapReason).rows())
        if (names.contains(e.desc))
            listed << e.desc;
    EXPECT_EQ(listed, test::thaiNamesInOrder());
}
