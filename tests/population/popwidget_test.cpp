#include "core/clock.h"
#include "core/sqlquery.h"
#include "frozenclock.h"
#include "population/ui/TFRPOP.h"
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
    TFRPOP form(t.dm(), ui);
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
