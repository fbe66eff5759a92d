/*
 * Checks the Thai calendar helpers against fixed cases: month names, zero padding, Buddhist-era
 * date text and parsing, SQL date literals, birth-date text and checks, ages, the 13-digit
 * national ID check, numbered export folders, and reading dates stored as ISO text. Most tests
 * call free functions with literal inputs and compare the results. Only the Folders test uses
 * shared state: it points the program folder at a temporary directory under a frozen clock, then
 * clears the setting at the end.
 */
#include "platform/ThaiCalendar.h"
#include "frozenclock.h"
#include "platform/Errors.h"
#include "platform/Folders.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace velmora;

TEST(ThaiCalendar, MonthNamesKeepTheirPrintedSpelling) {
    EXPECT_EQ(thaiMonthName(7), QStringLiteral("กรกฏาคม"));
    EXPECT_EQ(thaiMonthName(1), QStringLiteral("มกราคม"));
    EXPECT_EQ(thaiShortMonthName(10), QStringLiteral("ต.ค"));
    EXPECT_EQ(thaiShortMonthName(11), QStringLiteral("พ.ย."));
    // Month numbers outside 1 to 12, zero and negatives included, give empty names rather than
    // throwing.
    for (int bad : {0, 13, -1}) {
        EXPECT_TRUE(thaiMonthName(bad).isEmpty());
        EXPECT_TRUE(thaiShortMonthName(bad).isEmpty());
    }
}

TEST(ThaiCalendar, PadLeft) {
    EXPECT_EQ(padLeft(QStringLiteral("7"), 2, QLatin1Char('0')), QStringLiteral("07"));
    // Text longer than the width keeps only its rightmost characters: "100000000" has nine
    // characters, so width 8 leaves "00000000".
    EXPECT_EQ(padLeft(QStringLiteral("100000000"), 8, QLatin1Char('0')),
              QStringLiteral("00000000"));
    EXPECT_EQ(padLeft(QStringLiteral("12"), 2, QLatin1Char('0')), QStringLiteral("12"));
}

TEST(ThaiCalendar, ScreenDatesUseTheBuddhistEra) {
    // The first argument only counts by being empty or not: any non-empty text formats the date,
    // and an empty one gives empty text. The year is 2007 + 543 = 2550.
    EXPECT_EQ(thaiDateText(QStringLiteral("x"), QDate(2007, 3, 5)), QStringLiteral("05/03/2550"));
    EXPECT_TRUE(thaiDateText(QString(), QDate(2007, 3, 5)).isEmpty());
    EXPECT_EQ(thaiDateShort(QDate(2009, 10, 1)), QStringLiteral("01 ต.ค 2552"));
    EXPECT_EQ(thaiDateTimeShort(QDateTime(QDate(2009, 12, 9), QTime(8, 5))),
              QStringLiteral("09 ธ.ค. 2552 08:05"));

    struct Case {
        const char* text;
        QDateTime expected;
    };
    // 2550 reads as 2007 while 2007 and 2400 are kept as written, so not every four-digit year is
    // moved by 543. A time after the date is read too.
    const Case cases[] = {
        {"05/03/2550", QDateTime(QDate(2007, 3, 5), QTime(0, 0))},
        {"05/03/2007", QDateTime(QDate(2007, 3, 5), QTime(0, 0))},
        {"29/02/2551", QDateTime(QDate(2008, 2, 29), QTime(0, 0))},
        {"01/01/2400", QDateTime(QDate(2400, 1, 1), QTime(0, 0))},
        {"09/12/2552 14:30", QDateTime(QDate(2009, 12, 9), QTime(14, 30))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseThaiDate(QString::fromUtf8(c.text)), c.expected) << c.text;
    // Empty text, an impossible day, non-digits and an unpadded day or month all throw
    // ConversionError rather than giving an invalid date.
    for (const char* bad : {"", "31/02/2550", "ab/cd/efgh", "5/3/2550"})
        EXPECT_THROW(parseThaiDate(QString::fromUtf8(bad)), ConversionError) << bad;
}

TEST(ThaiCalendar, SqlLiteralsMeanTheDayAndYearBounds) {
    const QDate d(2007, 3, 5);
    // Each literal carries its own single quotes, ready to be placed in SQL text; the year bounds
    // are 1 January and 31 December of the date's year.
    EXPECT_EQ(sqlDateLiteral(d), QStringLiteral("'2007-03-05'"));
    EXPECT_EQ(sqlYearStartLiteral(d), QStringLiteral("'2007-01-01'"));
    EXPECT_EQ(sqlYearEndLiteral(d), QStringLiteral("'2007-12-31'"));
}

TEST(ThaiCalendar, BirthString) {
    // Month 3 becomes its short Thai name and the year is kept as typed; a missing day or month
    // becomes "-".
    EXPECT_EQ(birthDateText("5", "3", "2520"), QStringLiteral("5 มี.ค. 2520"));
    EXPECT_EQ(birthDateText("", "", "2520"), QStringLiteral("- - 2520"));
    EXPECT_EQ(birthDateText("", "", ""), QStringLiteral("- - -"));
    // A non-numeric month throws instead of turning into "-".
    EXPECT_THROW(birthDateText("5", "x", "2520"), ConversionError);
}

TEST(ThaiCalendar, AgesCountCalendarYearsOnly) {
    // Only calendar years count: 2010 - 1980 = 30, even though the 31 December birthday has not
    // come yet.
    EXPECT_EQ(ageBetween(QDate(2010, 1, 1), QDate(1980, 12, 31)), 30);
    // 2520 - 543 = 1977, and 2009 - 1977 = 32; birthYearFromAge goes back the other way: 2009 - 32
    // + 543 = 2520.
    EXPECT_EQ(yearsSinceBirthYear(2520 - 543, QDate(2009, 1, 1)), 32);
    EXPECT_EQ(birthYearFromAge(32, QDate(2009, 6, 1)), 2520);
}

TEST(ThaiCalendar, CheckBirthDate) {
    struct Case {
        const char *day, *month, *year;
        int code;
    };
    // -1 means no fault, 1 a bad day and 2 a bad month. 31 April fails, and so does 29 February
    // 2542 (1999), while 2543 (2000) is a leap year. Empty fields are not faults, but a day of "0"
    // is. A bad month outranks a bad day, so 40/13 gives 2.
    const Case cases[] = {
        {"31", "4", "2520", 1}, {"29", "2", "2543", -1}, {"29", "2", "2542", 1},
        {"", "13", "", 2},      {"", "", "", -1},        {"0", "", "", 1},
        {"32", "1", "2520", 1}, {"30", "2", "2543", 1},  {"31", "12", "2520", -1},
        {"5", "", "2520", -1},  {"40", "13", "", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(birthDateFault(c.day, c.month, c.year), c.code)
            << c.day << "/" << c.month << "/" << c.year;
    // A non-digit day throws instead of returning a code.
    EXPECT_THROW(birthDateFault("a", "1", "2520"), ConversionError);
}

TEST(ThaiCalendar, CheckId13) {
    // 1-1017-00230-35-? has a weighted sum that leaves 1 modulo 11: only check digit 0 fits.
    EXPECT_TRUE(isValidNationalId(QStringLiteral("1101700230350")));
    // A wrong check digit, 12 or 14 digits, a letter O in place of a zero, empty text and a
    // leading minus all fail.
    for (const char* bad : {"1101700230351", "1101700230359", "110170023035", "11017002303500",
                            "110170023035O", "", "-101700230350"})
        EXPECT_FALSE(isValidNationalId(QString::fromLatin1(bad))) << bad;
    // Sum leaving 0 modulo 11: (11 - 0) mod 10 = 1.
    EXPECT_TRUE(isValidNationalId(QStringLiteral("1101700230741")));
}

TEST(Folders, NewExportFolderTakesTheFirstFreeNumber) {
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    const test::FrozenClock clock(QDateTime(QDate(2009, 12, 9), QTime(10, 0)));
    // The stem joins the prefix, "Export" and the frozen date as two-digit year, month and day: 9
    // December 2009 gives 091209.
    const QString stem = dir.path() + QStringLiteral("/PapExport091209");
    QDir().mkdir(stem + QStringLiteral("(1)"));
    QDir().mkdir(stem + QStringLiteral("(2)"));
    // Suffixes (1) and (2) are taken, so the first free number is 3, and the folder is created as
    // well as named.
    EXPECT_EQ(newExportFolder(QStringLiteral("Pap")), stem + QStringLiteral("(3)"));
    EXPECT_TRUE(QFileInfo(stem + QStringLiteral("(3)")).isDir());

    test::ScriptedInteraction ui;
    EXPECT_TRUE(makeFolder(dir.path() + QStringLiteral("/x"), ui));
    // The parent folder is missing, so creation fails and one message naming the full path goes
    // through the interaction.
    EXPECT_FALSE(makeFolder(dir.path() + QStringLiteral("/no/such"), ui));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().text,
              QStringLiteral("สร้าง Folder ไม่ได้ ") + dir.path() + QStringLiteral("/no/such"));
    // Clears the program folder so that later tests do not use the temporary directory, which is
    // removed when dir goes out of scope.
    setProgramFolder({});
}

namespace {

// Dates as the database stores them, read back (by hand, for speed: every form must still
// read the same as before).
TEST(StoredDates, ReadBackFromTheirIsoText) {
    struct Case {
        const char* stored;
        QDateTime expected;
    };
    const QDate d(2024, 6, 15);
    // Only "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" with a space are read in full. A T separator or
    // an impossible time keeps just the day at midnight. An impossible date, an unpadded month,
    // another layout or empty text give an invalid QDateTime.
    const Case cases[] = {
        {"2024-06-15", QDateTime(d, QTime(0, 0))},
        {"2024-06-15 09:30:05", QDateTime(d, QTime(9, 30, 5))},
        {"2024-06-15T09:30:05", QDateTime(d, QTime(0, 0))},  // not our form: the day only
        {"2024-06-15 25:00:00", QDateTime(d, QTime(0, 0))},
        {"2024-02-30", QDateTime()},
        {"2024-6-15", QDateTime()},
        {"15/06/2024", QDateTime()},
        {"", QDateTime()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dateTimeFromDb(QString::fromLatin1(c.stored)), c.expected) << c.stored;
        // dateFromDb gives the same day as dateTimeFromDb for every form, and an invalid date
        // where that one is invalid.
        EXPECT_EQ(dateFromDb(QString::fromLatin1(c.stored)), c.expected.date()) << c.stored;
    }
    // A null QVariant reads as invalid, not as a date.
    EXPECT_FALSE(dateTimeFromDb(QVariant()).isValid());
}

}  // namespace
