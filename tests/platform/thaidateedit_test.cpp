/*
 * Drives the ThaiDateEdit widget under a clock frozen at 15 June 2024. The box starts on today's
 * date and shows dd/MM/yyyy with a Buddhist-era year. Typed text is only taken when
 * editingFinished fires, and bad text puts back the last good text without a signal. The calendar
 * popup labels its page with a Buddhist-era year spin box and a month combo; moving the page
 * updates both, and a year typed into the spin box moves the page.
 */
#include "platform/ui/ThaiDateEdit.h"
#include "frozenclock.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace velmora;
using velmora::test::FrozenClock;

namespace {
class ThaiDateEditTest : public ::testing::Test {
protected:
    // 2024 + 543 = 2567, the year the box shows for today.
    FrozenClock clock{QDateTime(QDate(2024, 6, 15), QTime(10, 0))};
};
}  // namespace

TEST_F(ThaiDateEditTest, TakesBuddhistEraDatesAndRefusesOthers) {
    ThaiDateEdit box;
    EXPECT_EQ(box.date(), QDate(2024, 6, 15));  // today
    EXPECT_EQ(box.text(), "15/06/2567");
    QSignalSpy changed(&box, &ThaiDateEdit::dateChanged);
    box.setText("01/01/2566");
    emit box.editingFinished();
    EXPECT_EQ(box.date(), QDate(2023, 1, 1));
    EXPECT_EQ(changed.size(), 1);
    // An impossible date, the blank mask and partial text are refused silently: the date, the text
    // and the signal count all stay as they were.
    for (const char* bad : {"31/02/2566", "__/__/____", "1/1/"}) {
        box.setText(bad);
        emit box.editingFinished();
        EXPECT_EQ(box.date(), QDate(2023, 1, 1)) << bad;
        EXPECT_EQ(box.text(), "01/01/2566") << bad;
    }
    EXPECT_EQ(changed.size(), 1);

    // Typed key by key through the mask.
    box.show();
    box.setFocus();
    box.selectAll();
    // Only digits are typed, and the input mask supplies the slashes, giving 29/02/2567: 2024 is a
    // leap year, so the date exists.
    QTest::keyClicks(&box, "29022567");
    emit box.editingFinished();
    EXPECT_EQ(box.date(), QDate(2024, 2, 29));
}

TEST_F(ThaiDateEditTest, CalendarPopupHeadsItsPagesWithBuddhistEraYears) {
    ThaiDateEdit box;
    box.setDate(QDate(2023, 12, 20));
    box.show();
    QSignalSpy changed(&box, &ThaiDateEdit::dateChanged);
    // Alt+Down opens the calendar popup on the box's current date.
    QTest::keyClick(&box, Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(box.popup(), nullptr);
    EXPECT_TRUE(box.popup()->isVisible());
    EXPECT_EQ(box.calendar()->selectedDate(), QDate(2023, 12, 20));
    EXPECT_EQ(box.yearBox()->value(), 2566);
    EXPECT_EQ(box.monthBox()->currentText(), "ธันวาคม");

    // The next month's page is in the next Buddhist-era year; a year typed moves the page.
    box.calendar()->showNextMonth();
    // The page after December 2566 is January 2567, so the year goes up and the month combo
    // returns to index 0.
    EXPECT_EQ(box.yearBox()->value(), 2567);
    EXPECT_EQ(box.monthBox()->currentIndex(), 0);
    // 2560 - 543 = 2017; the page opens on January.
    box.yearBox()->setValue(2560);
    EXPECT_EQ(box.calendar()->yearShown(), 2017);
    EXPECT_EQ(box.calendar()->monthShown(), 1);

    // A clicked day closes the popup, sets the date and text, and emits dateChanged exactly once
    // with that date.
    emit box.calendar()->clicked(QDate(2017, 1, 9));
    EXPECT_FALSE(box.popup()->isVisible());
    EXPECT_EQ(box.date(), QDate(2017, 1, 9));
    EXPECT_EQ(box.text(), "09/01/2560");
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDate(), QDate(2017, 1, 9));

    // Opened again, it shows the box's date, a typed one included.
    box.setText("05/03/2567");
    // Text typed without editingFinished is still read when the popup opens again.
    box.showPopup();
    EXPECT_EQ(box.calendar()->selectedDate(), QDate(2024, 3, 5));
    EXPECT_EQ(box.yearBox()->value(), 2567);
    EXPECT_EQ(box.monthBox()->currentIndex(), 2);
}
