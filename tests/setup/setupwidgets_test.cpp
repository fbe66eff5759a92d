/*
 * Drives three setup screens through their widgets against a test database prepared with a site,
 * checking both what the widgets show and what reaches the database. The code list editor adds an
 * entry through its F1 and F4 keys, the staff register saves a person and then refuses a second
 * save, and the site identity form stores the hospital picked from rows inserted for the test.
 * Each test builds its own database and scripted interaction, so nothing carries over between
 * them.
 */
#include "platform/SqlQuery.h"
#include "scriptedinteraction.h"
#include "setup/ui/CodeListEditor.h"
#include "setup/ui/SetupMenu.h"
#include "setup/ui/SiteIdentityForm.h"
#include "setup/ui/StaffRegister.h"

#include "testdb.h"
#include "typing.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velmora;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

TEST(SetupWidgets, CodeListEditorAddsThroughItsKeys) {
    TestDb t;
    t.setUpSite();
    ScriptedInteraction ui;
    CodeListEditor editor(t.dm(), ui,
                          {"select * from ID_SETUP WHERE ID_TYPE = 'PAP_REA' order by ID_CODE",
                           "เหตุผลในการมาตรวจ Pap Smear", "เหตุผล", "PAP_REA", "", 2});
    editor.show();
    // The expected title is a fixed prefix followed by the second argument given to the editor.
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("กำหนดข้อมูลเหตุผลในการมาตรวจ Pap Smear"));
    EXPECT_FALSE(editor.editBox()->isEnabled());
    // F1 enables the edit box for a new entry; F4 on the box saves it and disables the box again.
    QTest::keyClick(&editor, Qt::Key_F1);
    ASSERT_TRUE(editor.editBox()->isEnabled());
    velmora::test::typeText(editor.editBox(), QStringLiteral("ตรวจตามนัด"));
    QTest::keyClick(editor.editBox(), Qt::Key_F4);
    EXPECT_FALSE(editor.editBox()->isEnabled());
    EXPECT_EQ(editor.grid()->rowCount(), 5);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM id_setup WHERE ID_DESC = ?",
                     {QStringLiteral("ตรวจตามนัด")})
                  .toInt(),
              1);
    // Nothing was shown through the scripted interaction, so the save raised no message.
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST(SetupWidgets, StaffRegisterSavesAPerson) {
    TestDb t;
    t.setUpSite();
    ScriptedInteraction ui;
    LabStaffRegister form(t.dm(), ui, LabStaffRegisterLogic::Staff::Cyto);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("กำหนดรายชื่อ Cytologist"));
    EXPECT_EQ(form.positionBox()->itemText(0), QStringLiteral("< โปรดเลือก >"));
    ASSERT_TRUE(form.pressKey(Qt::Key_F1));
    velmora::test::typeText(form.nameEdit(), QStringLiteral("นางสาวเซลล์ ดีมาก"));
    // Setting the index does not emit activated, which Qt sends only for a user's choice, so the
    // test emits it itself to run the form's handler.
    form.positionBox()->setCurrentIndex(form.positionBox()->findData("5"));
    emit form.positionBox()->activated(form.positionBox()->currentIndex());
    ASSERT_TRUE(form.pressKey(Qt::Key_F4));
    ASSERT_EQ(form.grid()->rowCount(), 1);
    EXPECT_EQ(form.grid()->item(0, 1)->text(), QStringLiteral("นักเซลล์วิทยา"));
    EXPECT_EQ(t.dm().codes().list(CodeListId::Cyto).size(), 1);
    // pressKey reports whether the form acted on the key.
    EXPECT_FALSE(form.pressKey(Qt::Key_F4));  // save is disabled in browse

    PerformerRegister providers(t.dm(), ui, QStringLiteral("กำหนดรายชื่อผู้ให้บริการ"));
    EXPECT_EQ(providers.windowTitle(), QStringLiteral("กำหนดรายชื่อผู้ให้บริการ"));
}

TEST(SetupWidgets, MenuAndSiteIdentity) {
    TestDb t;
    t.setUpSite();
    // The hospital box checked below is expected to hold exactly these two rows.
    SqlQuery(t.db(),
             "INSERT INTO id_hospital (CODE, NAME, TITLE, AREA) VALUES ('12345', 'ทดสอบ', 'รพ.', "
             "'500101'), "
             "('10670', 'เมือง', 'สสอ.', '500100')")
        .exec();
    ScriptedInteraction ui;
    SetupMenu menu(ui);
    ASSERT_NE(menu.button("siteIdentity"), nullptr);
    EXPECT_EQ(menu.button("siteIdentity")->text(), QStringLiteral("กำหนดชื่อสถานพยาบาลของท่าน"));

    SiteIdentityForm form(t.dm(), ui);
    EXPECT_EQ(form.hospitalBox()->count(), 2);
    form.hospitalBox()->setCurrentIndex(form.hospitalBox()->findData("10670"));
    emit form.hospitalBox()->activated(form.hospitalBox()->currentIndex());
    EXPECT_TRUE(form.cwBox()->isChecked());
    // Accepting writes the pick to the site settings, read back below through both the
    // organisation code and the stored name.
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(t.dm().site().orgCode(), "10670");
    EXPECT_EQ(t.dm().site().readInit().value("ORG_NAME").toString(), QStringLiteral("เมือง"));
}
