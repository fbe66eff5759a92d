/*
 * Tests the VIA screening search: the logic class's defaults and criteria, then the dialog driven
 * by key presses. Each test builds a fresh TestDb, fills it through screenings() and compares
 * sorted TR_NO lists from trNos(). The fixture freezes the clock at 10:00 on 15 June 2024, so
 * "today" always means that date, whichever day the tests run.
 */
#include "frozenclock.h"
#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/ScreenRegistry.h"
#include "scriptedinteraction.h"
#include "testdb.h"
#include "via/ViaSearchDialogLogic.h"
#include "via/ui/ViaSearchDialog.h"
#include "via/ui/ViaSearchScreens.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

using namespace velmora;
using velmora::test::FrozenClock;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {
// Inserts one via_tran row with the title, last name, age and area code fixed, so only the bound
// fields differ between rows and the name and changwat checks can rely on the shared values.
void addVia(TestDb& t, const QString& trNo, const QString& viaNo, const QString& first,
            const QString& date, const QString& status, const QString& site) {
    SqlQuery(t.db(),
             "INSERT INTO via_tran (TR_NO, VIA_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, TR_DATE, "
             "VIA_STATUS, HOSPITAL_CODE, AGE, AREA_CODE) "
             "VALUES (?, ?, 'นาง', ?, 'ทดสอบ', ?, ?, ?, 41, '500101')")
        .bind(trNo)
        .bind(viaNo)
        .bind(first)
        .bind(date)
        .bind(status)
        .bind(site)
        .exec();
}

// Today is 15 June 2024; screenings of this site (12345) and of another (99999).
void screenings(TestDb& t) {
    addVia(t, "12345-1-00000001", "V-1", "สมศรี", "2024-06-15", "1", "12345");
    addVia(t, "99999-1-00000001", "V-1", "สมใจ", "2023-02-01", "2", "99999");
    addVia(t, "12345-1-00000002", "V-2", "O'Hara", "2024-06-14", "1", "12345");
    // TR_DATE here carries a time of day, yet the default search in the first test still counts
    // this row as today's.
    addVia(t, "99999-1-00000002", "V-3", "มาลี", "2024-06-15 08:00:00", "2", "99999");
}

// Sorted so that the expected lists don't depend on the order the search returns rows in.
QStringList trNos(ViaSearchDialogLogic& s) {
    QStringList out;
    for (qsizetype i = 0; i < s.rowCount(); ++i)
        out << s.row(i).text("TR_NO");
    out.sort();
    return out;
}

class ViaSearch : public ::testing::Test {
protected:
    FrozenClock clock{QDateTime(QDate(2024, 6, 15), QTime(10, 0))};
};
}  // namespace

TEST_F(ViaSearch, DefaultsListTodaysScreeningsOfEverySite) {
    TestDb t;
    t.setUpSite("12345");
    screenings(t);
    ScriptedInteraction ui;
    ViaSearchDialogLogic s(t.dm(), ui);
    EXPECT_EQ(s.from, QDate(2024, 6, 15));
    EXPECT_FALSE(s.allDates);
    // Nothing is listed until search() runs.
    EXPECT_EQ(s.rowCount(), 0);
    ASSERT_TRUE(s.search());
    // Only the two rows dated 15 June appear, one from each site; the 14 June and 2023 rows are
    // left out even though the site is set up as 12345.
    EXPECT_EQ(trNos(s), QStringList({"12345-1-00000001", "99999-1-00000002"}));
    for (qsizetype i = 0; i < s.rowCount(); ++i) {
        const SearchRow& r = s.row(i);
        EXPECT_EQ(r.text("changwat"), "เชียงใหม่");
        // Status "1" maps to one label and every other status to the second, so both labels are
        // checked across the two rows.
        EXPECT_EQ(r.text("status_name"), r.text("VIA_STATUS") == "1" ? "รายใหม่" : "รายเก่า");
        EXPECT_TRUE(r.text("full_name").startsWith("นาง"));
    }
}

TEST_F(ViaSearch, NumberAndNameCriteria) {
    TestDb t;
    screenings(t);
    ScriptedInteraction ui;
    ViaSearchDialogLogic s(t.dm(), ui);
    s.allDates = true;
    s.viaNo = "V-1";  // every screening with that number, whatever its date
    ASSERT_TRUE(s.search());
    EXPECT_EQ(trNos(s), QStringList({"12345-1-00000001", "99999-1-00000001"}));
    s.viaNo.clear();
    // Each spelling must find the same row: the match ignores Latin case, and the apostrophe in
    // the stored name matches as an ordinary character.
    for (const char* prefix : {"O'H", "o'h", "O'HARA"}) {  // Latin letters in either case
        s.firstName = prefix;
        ASSERT_TRUE(s.search());
        EXPECT_EQ(trNos(s), QStringList({"12345-1-00000002"})) << prefix;
    }
    // Both stored first names beginning with this prefix match, and every row shares the last
    // name, so exactly two rows come back.
    s.firstName = "สม";
    s.lastName = "ทด";
    ASSERT_TRUE(s.search());
    EXPECT_EQ(s.rowCount(), 2);
    s.setCurrent(0);
    EXPECT_FALSE(s.chosen().value("TR_NO").toString().isEmpty());
    // Clearing empties the text criteria but leaves allDates as it was set.
    s.clear();
    EXPECT_TRUE(s.firstName.isEmpty() && s.lastName.isEmpty() && s.viaNo.isEmpty());
    EXPECT_TRUE(s.allDates);
}

TEST_F(ViaSearch, DialogSearchesAndChooses) {
    TestDb t;
    screenings(t);
    ScriptedInteraction ui;
    ViaSearchDialog dialog(t.dm(), ui);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "ค้นหารายการการคัดกรองมะเร็งปากมดลูกด้วยวิธี VIA");
    EXPECT_EQ(dialog.grid()->view()->model()->rowCount(), 0);
    dialog.allDatesBox()->setChecked(true);
    // Three stored first names contain this letter but only one begins with it, so the single row
    // found shows a prefix match, not a substring match.
    dialog.firstNameBox()->setText("ม");
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.firstNameBox(), &f6);
    // Lets the grid take in the rows before its model is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.grid()->view()->model()->rowCount(), 1);
    EXPECT_EQ(dialog.grid()->footerText(), "1");
    // F4 on the grid accepts the dialog with the current row, which is the only row found.
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.grid()->view(), &f4);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen().value("TR_NO").toString(), "99999-1-00000002");

    // Registration must put the dialog under its class name for the program's menus to open it.
    registerViaSearchScreens();
    EXPECT_TRUE(ScreenRegistry::contains("ViaSearchDialog"));
}
