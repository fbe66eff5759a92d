// The VIA form's window: a screening entered and saved through its controls.
#include "frozenclock.h"
#include "platform/SqlQuery.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"
#include "typing.h"
#include "via/ui/ViaForm.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace velmora;
using namespace velmora::test;
using Command = ViaFormLogic::Command;

// Drives the ViaForm window instead of the bare logic, with the same frozen clock, site and
// provider P01, plus a register row for the ID born in 2516. Keys, typing and clicks go through
// the widgets, and results are read back from the logic and from via_tran.
TEST(ViaFormWindow, EntersAScreeningThroughItsControls) {
    FrozenClock clock(QDate(2024, 6, 15), QTime(10, 0));
    TestDb t;
    t.setUpSite();
    insertRow(t.db(), "id_setup",
              {{"ID_TYPE", "PER_CODE"},
               {"ID_CODE", "P01"},
               {"ID_DESC", "สมใจ รักงาน"},
               {"ID_PARENT", "2"}});
    insertRow(t.db(), "pop_tran",
              {{"POP_NO", "P-1"},
               {"ID_NO", "1101700203450"},
               {"FIRST_NAME", "บุญมี"},
               {"LAST_NAME", "ทองดี"},
               {"BIRTH_YEAR", "2516"}});
    t.dm().codes().reload();
    ScriptedInteraction ui;
    ViaForm form(t.dm(), ui);
    form.resize(1280, 800);
    form.show();
    EXPECT_TRUE(form.commandButton(Command::Add)->isEnabled());
    EXPECT_TRUE(form.commandButton(Command::Find)->isEnabled());
    EXPECT_FALSE(form.commandButton(Command::Save)->isEnabled());

    // F1 puts the form in Insert.
    QTest::keyClick(&form, Qt::Key_F1);
    ASSERT_EQ(form.logic().state(), ViaFormLogic::State::Insert);
    // Entering the ID fills the register's name and the age 2567 - 2516 = 51.
    enter(qobject_cast<QLineEdit*>(form.field("ID_NO")), "1101700203450");
    EXPECT_EQ(qobject_cast<QLineEdit*>(form.field("FIRST_NAME"))->text(), "บุญมี");
    EXPECT_EQ(qobject_cast<QLineEdit*>(form.field("AGE"))->text(), "51");
    // The radio buttons are named column_value, so clicking CRYO_STATE_2 sets CRYO_STATE to 2.
    form.findChild<QRadioButton*>("CRYO_STATE_2")->click();
    EXPECT_EQ(form.logic().text("CRYO_STATE"), "2");
    // The referral controls open only for a summary marked "Refer".
    EXPECT_FALSE(form.field("REFER_OTH_GYN")->isEnabled() &&
                 !qobject_cast<QLineEdit*>(form.field("REFER_OTH_GYN"))->isReadOnly());
    // Choosing summary code 3 makes REFER_OTH_GYN writable.
    choose(form.field("VIA_SUM"), "3");
    EXPECT_FALSE(qobject_cast<QLineEdit*>(form.field("REFER_OTH_GYN"))->isReadOnly());
    // The three spin boxes of a mark feed its parts; part 0 of White is saved as IMG_L_WHITE.
    form.markBox(CervixDiagram::White, 0)->setValue(2);
    form.markBox(CervixDiagram::White, 1)->setValue(5);
    form.markBox(CervixDiagram::White, 2)->setValue(5);
    EXPECT_TRUE(form.logic().markBox(CervixDiagram::White).shown);
    choose(form.field("PERFORM_CODE"), "P01");
    // A successful save moves the form to Browse, enables Print and makes the fields read-only.
    form.commandButton(Command::Save)->click();
    ASSERT_EQ(form.logic().state(), ViaFormLogic::State::Browse)
        << ui.texts().join('\n').toStdString();
    EXPECT_EQ(scalar(t.db(), "SELECT FIRST_NAME FROM via_tran").toString(), "บุญมี");
    EXPECT_EQ(scalar(t.db(), "SELECT IMG_L_WHITE FROM via_tran").toInt(), 2);
    EXPECT_EQ(scalar(t.db(), "SELECT PERFORM_NAME FROM via_tran").toString(), "สมใจ รักงาน");
    EXPECT_TRUE(form.commandButton(Command::Print)->isEnabled());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(form.field("FIRST_NAME"))->isReadOnly());
}
