// The identity rules the request, VIA and population forms share: national IDs, birth dates,
// the era of a birth year, the age on a day and the age box, a service date far from today,
// and the messages of the leave-rules.
#include "records/IdentityRules.h"
#include "scriptedinteraction.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::identity;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {
const QDate kToday(2024, 6, 15);  // 2567
}  // namespace

TEST(IdentityRules, NationalIds) {
    struct Case {
        QString id;
        IdVerdict verdict;
        IdLeave leave;
        QString shown;  // "error" or "dlg1" text, empty when nothing is shown
    };
    const QString incomplete = "โปรดระบุเลขประจำตัวประชาชนให้ครบ 13 หลัก";
    const QString wrong = "เลขประจำตัวประชาชนไม่ถูกต้อง";
    const QVector<Case> cases = {
        {"", IdVerdict::Empty, IdLeave::Nothing, ""},
        // Both ends of the check digit's wrap: 11 - S mod 11 gives 10 (digit 0) and 11 (digit 1).
        {"1101700203450", IdVerdict::Valid, IdLeave::Link, ""},
        {"1101700230741", IdVerdict::Valid, IdLeave::Link, ""},
        {"1101700203451", IdVerdict::WrongCheckDigit, IdLeave::Link, wrong},
        {"1101700230740", IdVerdict::WrongCheckDigit, IdLeave::Link, wrong},
        {"110170020345", IdVerdict::NotThirteenDigits, IdLeave::Stay, incomplete},
        {"11017002034500", IdVerdict::NotThirteenDigits, IdLeave::Stay, incomplete},
        {"110170020345X", IdVerdict::NotThirteenDigits, IdLeave::Stay, incomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(checkId(c.id), c.verdict);
        EXPECT_EQ(idValid(c.id), c.verdict == IdVerdict::Valid);
        ScriptedInteraction ui;
        EXPECT_EQ(leaveId(ui, c.id), c.leave);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(ui.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.last().text, c.shown);
        if (c.leave == IdLeave::Stay) {
            EXPECT_EQ(ui.last().kind, "error");
        } else {
            EXPECT_EQ(ui.last().caption, "เลขประจำตัวประชาชน");
            EXPECT_EQ(ui.last().tone, MessageTone::Normal);
        }
    }
    // A typed ID keeps only its digits: the printed form's dashes and blanks go, and a letter
    // cannot pass for a digit.
    EXPECT_EQ(idDigits("1-1017-00203-45-0"), "1101700203450");
    EXPECT_EQ(idDigits(" 1 1017 00203 45 0 "), "1101700203450");
    EXPECT_EQ(checkId(idDigits("11017002O3450")), IdVerdict::NotThirteenDigits);
}

TEST(IdentityRules, BirthDates) {
    struct Case {
        QString day, month, year;
        BirthFault fault;
        QString text;  // BIRTH_STRING
    };
    const QVector<Case> cases = {
        {"5", "3", "2520", BirthFault::None, "5 มี.ค. 2520"},
        {"", "", "2520", BirthFault::None, "- - 2520"},  // a year alone
        {"", "", "", BirthFault::None, "- - -"},
        {"31", "4", "2520", BirthFault::Day, "31 เม.ย. 2520"},
        {"0", "1", "2520", BirthFault::Day, "0 ม.ค. 2520"},
        {"32", "", "", BirthFault::Day, "32 - -"},
        {"5", "13", "", BirthFault::Month, "5  -"},
        {"32", "13", "", BirthFault::Month, "32  -"},  // the month is named first
        // 29 February in a leap year only, the year read in the Buddhist era: 2567 is 2024,
        // 2543 is 2000 (a leap year), 2443 is 1900 (not one).
        {"29", "2", "2567", BirthFault::None, "29 ก.พ. 2567"},
        {"29", "2", "2566", BirthFault::Day, "29 ก.พ. 2566"},
        {"29", "2", "2543", BirthFault::None, "29 ก.พ. 2543"},
        {"29", "2", "2443", BirthFault::Day, "29 ก.พ. 2443"},
        {"ab", "1", "2520", BirthFault::Unreadable, "ab ม.ค. 2520"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.day + "/" + c.month + "/" + c.year).toStdString());
        const BirthDate b{c.day, c.month, c.year};
        EXPECT_EQ(birthDateFault(b), c.fault);
        EXPECT_EQ(birthString(b), c.text);
        ScriptedInteraction ui;
        const BirthFocus focus = leaveBirthDayOrMonth(ui, b);
        switch (c.fault) {
            case BirthFault::None:
                EXPECT_EQ(focus, BirthFocus::None);
                EXPECT_TRUE(ui.shown.isEmpty());
                break;
            case BirthFault::Day:
            case BirthFault::Month:
                EXPECT_EQ(focus, c.fault == BirthFault::Day ? BirthFocus::Day : BirthFocus::Month);
                ASSERT_EQ(ui.shown.size(), 1);
                EXPECT_EQ(ui.last().caption, "วันเดือนปีเกิด");
                EXPECT_EQ(ui.last().text, "วันเดือนปีเกิดไม่ถูกต้อง  โปรดตรวจสอบ");
                EXPECT_EQ(ui.last().tone, MessageTone::Normal);
                break;
            case BirthFault::Unreadable:
                EXPECT_EQ(focus, BirthFocus::Stay);
                ASSERT_EQ(ui.shown.size(), 1);
                EXPECT_EQ(ui.last().kind, "error");
                break;
        }
    }
}

TEST(IdentityRules, BirthYearsAndTheirEra) {
    struct Case {
        QString text;
        std::optional<int> year;
        bool christian;
        std::optional<int> age;  // on 15 June 2024
    };
    const QVector<Case> cases = {
        {"2520", 2520, false, 47},
        {" 2520 ", 2520, false, 47},
        {"2400", 2400, false, 167},
        {"2399", 2399, true, 168},
        {"1970", 1970, true, 597},
        {"", std::nullopt, false, std::nullopt},
        {"25x0", std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(birthYear(c.text), c.year);
        if (c.year) {
            EXPECT_EQ(christianEraYear(*c.year), c.christian);
        }
        EXPECT_EQ(ageOn(c.text, kToday), c.age);
    }
    // Calendar years only: on New Year's Day she is as old as on New Year's Eve.
    EXPECT_EQ(ageOn("2520", QDate(2024, 1, 1)), 47);
    EXPECT_EQ(ageOn("2520", QDate(2024, 12, 31)), 47);
    EXPECT_EQ(ageOn("2520", QDate()), std::nullopt);
    EXPECT_EQ(birthYearForAge(45, kToday), 2522);
    for (const auto& [age, kept] : std::initializer_list<std::pair<double, bool>>{
             {-1, false}, {0, true}, {200, true}, {200.5, false}, {597, false}})
        EXPECT_EQ(ageAcceptable(age), kept) << age;
}

TEST(IdentityRules, LeavingTheBirthYearCountsTheAgeThenWarnsOfTheEra) {
    struct Case {
        BirthDate b;
        QDate day;
        std::optional<int> age;  // handed to setAge
        BirthFocus focus;
        QStringList shown;
    };
    const QString bad = "วันเดือนปีเกิดไม่ถูกต้อง  โปรดตรวจสอบ";
    const QVector<Case> cases = {
        {{"5", "3", "2520"}, kToday, 47, BirthFocus::None, {"age"}},
        {{"", "", "1970"}, kToday, 597, BirthFocus::None, {"age", bad}},
        {{"31", "4", "1970"}, kToday, 597, BirthFocus::Day, {bad, "age", bad}},
        // Without a day to count on there is no age, but the era is still warned of.
        {{"", "", "1970"}, QDate(), std::nullopt, BirthFocus::None, {bad}},
        {{"5", "3", ""}, kToday, std::nullopt, BirthFocus::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.b.day + "/" + c.b.month + "/" + c.b.year).toStdString());
        ScriptedInteraction ui;
        std::optional<int> age;
        // The form's own message on receiving the age (the request form's target group) comes
        // between the date's and the era's.
        const BirthFocus focus = leaveBirthYear(ui, c.b, c.day, [&](int a) {
            age = a;
            ui.messageBox("", "age", MessageTone::Normal);
        });
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(age, c.age);
        EXPECT_EQ(ui.texts(), c.shown);
    }
}

TEST(IdentityRules, AnAgeTypedOverAnotherGivesTheBirthYear) {
    AgeEntry box;
    box.enter(40);
    EXPECT_EQ(box.leave(40, kToday), std::nullopt);  // unchanged: the birth date stays
    EXPECT_EQ(box.leave(45.0, kToday), 2522);
    EXPECT_EQ(box.leave(45, kToday), std::nullopt);  // 45 is now the box's age
    EXPECT_EQ(box.leave(45.5, kToday), std::nullopt);
    EXPECT_EQ(box.leave(QVariant(), kToday), std::nullopt);
    // Without a day nothing changes, and the age is still new once there is one.
    EXPECT_EQ(box.leave(50, QDate()), std::nullopt);
    EXPECT_EQ(box.leave(50, kToday), 2517);
    // A box entered empty or with a part year takes any whole age as new.
    box.enter(QVariant());
    EXPECT_EQ(box.leave(30, kToday), 2537);
    box.enter(30.5);
    EXPECT_EQ(box.leave(30, kToday), 2537);
}

TEST(IdentityRules, AServiceDateMoreThanAYearFromTodayIsWarnedOf) {
    struct Case {
        QDate date;
        bool far;
    };
    const QVector<Case> cases = {{kToday, false},
                                 {QDate(2023, 6, 16), false},  // 365 days before
                                 {QDate(2023, 6, 15), true},
                                 {QDate(2025, 6, 15), false},
                                 {QDate(2025, 6, 16), true},
                                 {QDate(1967, 6, 15), true},  // a Christian-era year read as one
                                 {QDate(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(farFromToday(c.date, kToday), c.far);
        ScriptedInteraction ui;
        EXPECT_EQ(warnFarFromToday(ui, "แบบฟอร์ม", "วันที่รับบริการ", c.date, kToday), c.far);
        ASSERT_EQ(ui.shown.size(), c.far ? 1 : 0);
        if (c.far) {
            EXPECT_EQ(ui.last().caption, "แบบฟอร์ม");
            EXPECT_EQ(ui.last().text,
                      "วันที่ในเครื่องของท่านปัจจุบัน เป็น วันที่ 15 มิ.ย. 2567 "
                      "ถูกต้องหรือไม่ ถ้าถูกต้องแล้ว  โปรดตรวจสอบวันที่รับบริการ");
            EXPECT_EQ(ui.last().tone, MessageTone::Normal);
        }
    }
}

TEST(IdentityRules, TitleNameFromTheTitleList) {
    TestDb t;
    EXPECT_EQ(titleName(t.dm().codes(), "02"), "นางสาว");
    EXPECT_EQ(titleName(t.dm().codes(), ""), "");
    EXPECT_EQ(titleName(t.dm().codes(), "ZZ"), "");
}
