#include "core/SqlQuery.h"
#include "core/ui/FirstRunDialog.h"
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
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("กำหนดข้อมูลเหตุผลในการมาตรวจ Pap Smear"));
    EXPECT_FALSE(editor.editBox()->isEnabled());
    QTest::keyClick(&editor, Qt::Key_F1);
    ASSERT_TRUE(editor.editBox()->isEnabled());
    velmora::test::typeText(editor.editBox(), QStringLiteral("ตรวจตามนัด"));
    QTest::keyClick(editor.editBox(), Qt::Key_F4);
    EXPECT_FALSE(editor.editBox()->isEnabled());
    EXPECT_EQ(editor.grid()->rowCount(), 4);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM id_setup WHERE ID_DESC = ?",
                     {QStringLiteral("ตรวจตามนัด")})
                  .toInt(),
              1);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST(SetupWidgets, StaffRegisterSavesAPerson) {
    TestDb t;
    t.setUpSite();
    ScriptedInteraction ui;
    LabStaffRegister form(t.dm(), ui, "Cyto");
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("กำหนดรายชื่อ Cytologist"));
    EXPECT_EQ(form.positionBox()->itemText(0), QStringLiteral("< โปรดเลือก >"));
    ASSERT_TRUE(form.pressKey(Qt::Key_F1));
    velmora::test::typeText(form.nameEdit(), QStringLiteral("นางสาวเซลล์ ดีมาก"));
    form.positionBox()->setCurrentIndex(form.positionBox()->findData("5"));
    emit form.positionBox()->activated(form.positionBox()->currentIndex());
    ASSERT_TRUE(form.pressKey(Qt::Key_F4));
    ASSERT_EQ(form.grid()->rowCount(), 1);
    EXPECT_EQ(form.grid()->item(0, 1)->text(), QStringLiteral("นักเซลล์วิทยา"));
    EXPECT_EQ(t.dm().codes().list(CodeListId::Cyto).size(), 1);
    EXPECT_FALSE(form.pressKey(Qt::Key_F4));  // save is disabled in browse

    PerformerRegister providers(t.dm(), ui, QStringLiteral("กำหนดรายชื่อผู้ให้บริการ"));
    EXPECT_EQ(providers.windowTitle(), QStringLiteral("กำหนดรายชื่อผู้ให้บริการ"));
}

TEST(SetupWidgets, MenuAndSiteIdentity) {
    TestDb t;
    t.setUpSite();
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
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(t.dm().site().orgCode(), "10670");
    EXPECT_EQ(t.dm().site().readInit().value("ORG_NAME").toString(), QStringLiteral("เมือง"));
}

// Each role box of both site screens lands in its own settings column and shows again when the
// screen opens anew.
TEST(SetupWidgets, RoleBoxesOfBothSiteScreensKeepTheirColumns) {
    const std::pair<const char*, const char*> roles[] = {
        {"เป็นหน่วยป้าย Pap Smear", "ORG_PERFORM"},
        {"เป็นหน่วยคัดกรองด้วยวิธี VIA", "ORG_VIA"},
        {"เป็นหน่วยอ่านผลเซลล์วิทยา", "ORG_LAB"},
    };
    const auto tick = [](QDialog& screen, const QString& text) {
        for (QCheckBox* box : screen.findChildren<QCheckBox*>())
            box->setChecked(box->text() == text);
    };
    const auto ticked = [](const QDialog& screen) {
        QStringList out;
        for (QCheckBox* box : screen.findChildren<QCheckBox*>())
            if (box->isChecked())
                out << box->text();
        return out;
    };
    for (const auto& [text, column] : roles) {
        TestDb t;
        t.setUpSite();
        SqlQuery(t.db(),
                 "INSERT INTO id_hospital (CODE, NAME, TITLE, AREA) "
                 "VALUES ('12345', 'ทดสอบ', 'รพ.', '500101')")
            .exec();
        ScriptedInteraction ui;
        {
            FirstRunDialog first(t.dm(), ui);
            tick(first, QString::fromUtf8(text));
            first.accept();
            ASSERT_EQ(first.result(), QDialog::Accepted) << column;
        }
        const QVariantMap afterFirst = t.dm().site().readInit();
        for (const char* c : {"ORG_CW", "ORG_PERFORM", "ORG_VIA", "ORG_LAB"})
            EXPECT_EQ(afterFirst.value(c).toString(), QString(c) == column ? "Y" : "N") << c;

        SiteIdentityForm site(t.dm(), ui);
        EXPECT_EQ(ticked(site), QStringList{QString::fromUtf8(text)}) << column;
        tick(site, QString());
        site.accept();
        EXPECT_EQ(t.dm().site().readInit().value(column).toString(), "N");
        SiteIdentityForm again(t.dm(), ui);
        tick(again, QString::fromUtf8(text));
        again.accept();
        EXPECT_EQ(t.dm().site().readInit().value(column).toString(), "Y");
        const SiteIdentityForm reopened(t.dm(), ui);
        EXPECT_EQ(ticked(reopened), QStringList{QString::fromUtf8(text)}) << column;
    }
}
