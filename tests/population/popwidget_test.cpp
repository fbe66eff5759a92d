#include "frozenclock.h"
#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "population/ui/PopulationForm.h"
#include "scriptedinteraction.h"
#include "testdb.h"
#include "typing.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velmora;
using velmora::test::FrozenClock;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;
using velmora::test::typeText;

TEST(PopWidget, AddsAndSavesAWomanThroughTheControls) {
    TestDb t;
    t.setUpSite("12345");
    FrozenClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    ScriptedInteraction ui;
    PopulationForm form(t.dm(), ui);
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(form.edit("FIRST_NAME")->isReadOnly());  // typing never starts editing
    QTest::keyClick(&form, Qt::Key_F1);
    ASSERT_FALSE(form.edit("FIRST_NAME")->isReadOnly());
    QLineEdit* id = form.edit("ID_NO");
    id->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(id, "1101700230350");
    ASSERT_EQ(form.logic().field("ID_NO"), "1101700230350")
        << id->text().toStdString() << " / " << id->displayText().toStdString();
    typeText(form.edit("FIRST_NAME"), QStringLiteral("สมใจ"));
    typeText(form.edit("LAST_NAME"), QStringLiteral("รักดี"));
    form.titleBox()->setCurrentIndex(form.titleBox()->findData("01"));
    emit form.titleBox()->activated(form.titleBox()->currentIndex());
    QLineEdit* year = form.edit("BIRTH_YEAR");
    year->setFocus();
    QTest::keyClicks(year, "2521");
    form.edit("TEL_NO")->setFocus();  // leaving the year box computes the age
    EXPECT_EQ(form.edit("AGE")->text(), "48");
    form.button("save")->click();
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.texts().join('\n').toStdString();
    EXPECT_TRUE(form.edit("FIRST_NAME")->isReadOnly());
    EXPECT_EQ(form.summary(), QStringLiteral("นางสมใจ รักดี|48|- - 2521"));
    EXPECT_EQ(scalar(t.db(), "SELECT ID_NO || TITLE_NAME || FIRST_NAME FROM pop_tran").toString(),
              QStringLiteral("1101700230350นางสมใจ"));
}

namespace {
// A dialog that takes the focus from `box`, as a modal dialog takes it from the box that still
// holds it when a check runs (the save button's click, a focus moved back by a rule).
class FocusTakingInteraction : public ScriptedInteraction {
public:
    QWidget* box = nullptr;
    int messageBox(const QString& caption, const QString& message, MessageTone tone) override {
        if (box) {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(box, &out);
        }
        return ScriptedInteraction::messageBox(caption, message, tone);
    }
};
}  // namespace

// A leave-check runs once per leave: the dialog it raises does not run it again.
TEST(PopWidget, ABadBirthDayWarnsOnceAndKeepsWhatWasTyped) {
    TestDb t;
    t.setUpSite("12345");
    FrozenClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    FocusTakingInteraction ui;
    PopulationForm form(t.dm(), ui);
    form.show();
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_F1);
    QLineEdit* year = form.edit("BIRTH_YEAR");
    year->setFocus();
    QTest::keyClicks(year, "2521");
    QLineEdit* day = form.edit("BIRTH_DAY");
    day->setFocus();
    QTest::keyClicks(day, "31");
    QLineEdit* month = form.edit("BIRTH_MONTH");
    month->setFocus();
    QTest::keyClicks(month, "2");
    ui.box = month;
    form.edit("TEL_NO")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.shown.size(), 1) << ui.texts().join('\n').toStdString();
    EXPECT_EQ(form.logic().field("BIRTH_DAY"), "31");
    EXPECT_EQ(form.logic().field("BIRTH_MONTH"), "2");
}

// The box that has the focus shows what the logic filled in when the ID box was left.
TEST(PopWidget, TheFocusedBoxShowsTheFilledValue) {
    TestDb t;
    t.setUpSite("12345");
    FrozenClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    SqlQuery(t.db(),
             "INSERT INTO pap_tran (TR_NO, ID_NO, FIRST_NAME, LAST_NAME, BIRTH_YEAR, "
             "OBTAIN_DATE) VALUES ('R1', '1101700230350', 'บุญมี', 'ทองดี', '2516', "
             "'2026-01-05')")
        .exec();
    ScriptedInteraction ui;
    PopulationForm form(t.dm(), ui);
    form.show();
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_F1);
    QLineEdit* id = form.edit("ID_NO");
    id->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(id, "1101700230350");
    form.edit("FIRST_NAME")->setFocus();  // leaving the ID box fills the names
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.edit("FIRST_NAME")->hasFocus());
    EXPECT_EQ(form.edit("FIRST_NAME")->text(), QStringLiteral("บุญมี"));
    EXPECT_EQ(form.edit("LAST_NAME")->text(), QStringLiteral("ทองดี"));
}
