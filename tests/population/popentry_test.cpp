/*
 * Exercises PopulationFormLogic against a test database set up for site 12345, with the clock
 * frozen at 12 December 2026 and a scripted interaction that records each message and supplies
 * answers. Tests drive the logic as the form would: add or load and edit, setField, the leave*
 * handlers that return a Focus target, and then save, cancel or remove. The last recorded message
 * shows which check fired, and plain SQL reads back the stored rows.
 */
#include "faults.h"
#include "frozenclock.h"
#include "platform/SqlQuery.h"
#include "population/PopulationFormLogic.h"
#include "records/Screens.h"
#include "scriptedinteraction.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::allowWrites;
using velmora::test::FrozenClock;
using velmora::test::refuseWrites;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;
using Focus = PopulationFormLogic::Focus;

namespace {
class PopEntry : public ::testing::Test {
protected:
    // Every test starts from a database prepared for hospital code 12345, which new record numbers
    // and HOSPITAL_CODE carry.
    void SetUp() override { t.setUpSite("12345"); }
    // The default ID passes the national ID check used in the ThaiCalendar tests.
    void fillWoman(const char* id = "1101700230350") {
        pop.setField("ID_NO", id);
        pop.setField("FIRST_NAME", "สมศรี");
        pop.setField("LAST_NAME", "ใจดี");
    }
    // Reads one scalar as an integer; the tests use it for row counts.
    int rows(const QString& sql) { return scalar(t.db(), sql).toInt(); }
    // The frozen date fixes every age and birth year: 2026 + 543 = 2569.
    FrozenClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 30))};
    TestDb t;
    ScriptedInteraction ui;
    // Declared after t and ui, so both exist when the form logic is built from them.
    PopulationFormLogic pop{t.dm(), ui};
};
}  // namespace

TEST_F(PopEntry, AgeAloneGivesTheBirthYearAndItsDisplayText) {
    pop.add();
    // Numbers join the hospital code, 1 and an eight-digit counter; the first record added gets
    // 00000001.
    EXPECT_EQ(pop.field("POP_NO"), "12345-1-00000001");
    EXPECT_EQ(pop.field("HOSPITAL_CODE"), "12345");
    EXPECT_EQ(pop.field("AREA_CODE"), "500101");
    fillWoman();
    // enterAge before leaveAge records the age at the start of editing, so leaveAge can tell an
    // unchanged age from a new one.
    pop.enterAge();
    pop.setField("AGE", "40");
    pop.leaveAge();
    EXPECT_EQ(pop.field("BIRTH_YEAR"), "2529");  // 2026 - 40 + 543
    ASSERT_TRUE(pop.save());
    EXPECT_EQ(pop.state(), PopulationFormLogic::State::Browse);
    // With only a year known, the stored text has "-" in place of the day and the month.
    EXPECT_EQ(scalar(t.db(), "SELECT BIRTH_STRING FROM pop_tran").toString(), "- - 2529");
    EXPECT_EQ(scalar(t.db(), "SELECT AGE FROM pop_tran").toInt(), 40);
    EXPECT_EQ(pop.calendarAge(), 40);
    EXPECT_EQ(pop.fullName(), QStringLiteral("สมศรี ใจดี"));
}

TEST_F(PopEntry, BirthYearSetsTheAgeAndAChangedAgeReplacesTheDate) {
    pop.add();
    pop.setField("BIRTH_DAY", "5");
    pop.setField("BIRTH_MONTH", "3");
    pop.setField("BIRTH_YEAR", "2520");
    // 2569 - 2520 = 49.
    EXPECT_EQ(pop.leaveBirthYear(), Focus::None);
    EXPECT_EQ(pop.field("AGE"), "49");
    pop.enterAge();
    pop.leaveAge();  // unchanged: the exact date stays
    EXPECT_EQ(pop.field("BIRTH_DAY"), "5");
    pop.enterAge();
    pop.setField("AGE", "50");
    // A changed age drops the day and month and sets the year again: 2569 - 50 = 2519.
    pop.leaveAge();
    EXPECT_TRUE(pop.field("BIRTH_DAY").isEmpty());
    EXPECT_TRUE(pop.field("BIRTH_MONTH").isEmpty());
    EXPECT_EQ(pop.field("BIRTH_YEAR"), "2519");

    pop.setField("BIRTH_DAY", "31");
    pop.setField("BIRTH_MONTH", "4");
    // 31 April does not exist, so focus goes back to the day box. The warning is not red, unlike
    // the save checks.
    EXPECT_EQ(pop.leaveBirthDayOrMonth(), Focus::Day);
    EXPECT_EQ(ui.last().text, QStringLiteral("วันเดือนปีเกิดไม่ถูกต้อง  โปรดตรวจสอบ"));
    EXPECT_NE(ui.last().tone, MessageTone::Red);
    pop.setField("BIRTH_DAY", "1");
    pop.setField("BIRTH_MONTH", "13");
    // Month 13 sends focus to the month box instead.
    EXPECT_EQ(pop.leaveBirthDayOrMonth(), Focus::Month);
}

TEST_F(PopEntry, SaveChecksInOrder) {
    pop.add();
    struct Step {
        const char *column, *value, *message;
    };
    // Each refused save names the first required field still empty, in this order; filling it lets
    // the next check fire.
    const Step steps[] = {
        {"ID_NO", "1101700230350", "โปรดระบุเลขประจำตัวประชาชน"},
        {"FIRST_NAME", "สมศรี", "โปรดระบุชื่อ"},
        {"LAST_NAME", "ใจดี", "โปรดระบุนามสกุล"},
        {"AGE", "35", "โปรดระบุอายุหรือวันเดือนปีเกิด"},
    };
    for (const Step& s : steps) {
        EXPECT_FALSE(pop.save());
        EXPECT_EQ(ui.last().caption, QStringLiteral("เก็บข้อมูล"));
        EXPECT_EQ(ui.last().text, QString::fromUtf8(s.message));
        EXPECT_EQ(ui.last().tone, MessageTone::Red);
        // A refused save leaves the form in editing, with nothing lost.
        EXPECT_TRUE(pop.editing());
        pop.setField(s.column, QString::fromUtf8(s.value));
    }
    EXPECT_TRUE(pop.save());
    EXPECT_EQ(rows("SELECT count(*) FROM pop_tran"), 1);
}

TEST_F(PopEntry, IdLeaveChecks) {
    // A stored woman with the valid ID 1101700230741, used later for the duplicate warning.
    SqlQuery(t.db(),
             "INSERT INTO pop_tran (POP_NO, ID_NO, FIRST_NAME, LAST_NAME) VALUES ('X', "
             "'1101700230741', 'มาลี', 'ศรีสุข')")
        .exec();
    pop.add();
    pop.setField("ID_NO", "1-1017-00230-35");  // 12 digits
    // The dashes are not counted, which leaves 12 digits; this is an error, and focus stays in the
    // box.
    EXPECT_EQ(pop.leaveId(), Focus::Stay);
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_EQ(ui.last().text, QStringLiteral("โปรดระบุเลขประจำตัวประชาชนให้ครบ 13 หลัก"));

    pop.setField("ID_NO", "1101700230351");  // wrong check digit: a warning only
    EXPECT_EQ(pop.leaveId(), Focus::None);
    EXPECT_EQ(ui.last().text, QStringLiteral("เลขประจำตัวประชาชนไม่ถูกต้อง"));
    pop.setField("FIRST_NAME", "ก");
    pop.setField("LAST_NAME", "ข");
    pop.setField("AGE", "30");
    // The check-digit warning does not stop the save.
    EXPECT_TRUE(pop.save());

    // Another woman with the same ID: warned; her own record is not.
    pop.add();
    pop.setField("ID_NO", "1101700230741");
    const qsizetype before = ui.shown.size();
    // leaveId searches the stored records for the ID and warns once, naming the woman who already
    // has it.
    pop.leaveId();
    ASSERT_EQ(ui.shown.size(), before + 1);
    EXPECT_EQ(ui.last().text,
              QStringLiteral("เลขประจำตัวประชาชน 1101700230741 ซ้ำกับข้อมูล มาลี ศรีสุข  โปรดตรวจสอบ "));
    pop.cancel();
    ASSERT_TRUE(pop.load("X"));
    pop.edit();
    const qsizetype quiet = ui.shown.size();
    // Loaded as herself (record X), the same ID raises no warning, because the match is her own
    // row.
    pop.leaveId();
    EXPECT_EQ(ui.shown.size(), quiet);
}

TEST_F(PopEntry, NewWomanIsFilledFromHerRequest) {
    // A request row in pap_tran for the ID the new woman is about to get.
    SqlQuery(t.db(),
             "INSERT INTO pap_tran (TR_NO, ID_NO, FIRST_NAME, LAST_NAME, TITLE_CODE, TITLE_NAME, "
             "BIRTH_YEAR, "
             "ADDRESS, MOO_NO, AREA_CODE, LAW_ADDRESS, LAW_AREA_CODE, OBTAIN_DATE) VALUES "
             "('R1', '1101700230350', 'บุญมี', 'ทองดี', '01', 'นาง', '2516', '12', '3', '500102', "
             "'99', '500103', '2026-01-05')")
        .exec();
    pop.add();
    pop.setField("ID_NO", "1101700230350");
    // Leaving the ID copies the name, title, both addresses and the birth year from the request;
    // AGE becomes 2569 - 2516 = 53.
    pop.leaveId();
    EXPECT_EQ(pop.field("FIRST_NAME"), QStringLiteral("บุญมี"));
    EXPECT_EQ(pop.field("AREA_CODE"), "500102");
    EXPECT_EQ(pop.field("LAW_AREA_CODE"), "500103");
    EXPECT_EQ(pop.field("AGE"), "53");
    // When a title name is set, fullName puts it in front of the name.
    EXPECT_EQ(pop.fullName(), QStringLiteral("นางบุญมี ทองดี"));
    EXPECT_FALSE(pop.tumbon().isEmpty());
}

// A stored woman opened for edit keeps her own data when the ID box is left.
TEST_F(PopEntry, AStoredWomanIsNotOverwrittenFromARequest) {
    SqlQuery(t.db(),
             "INSERT INTO pap_tran (TR_NO, ID_NO, FIRST_NAME, LAST_NAME, BIRTH_YEAR, ADDRESS, "
             "AREA_CODE, OBTAIN_DATE) VALUES ('R1', '1101700230350', 'บุญมี', 'นามสกุลเก่า', '2516', "
             "'12', '500102', '2026-01-05')")
        .exec();
    pop.add();
    fillWoman();
    pop.setField("BIRTH_YEAR", "2520");
    pop.leaveBirthYear();
    pop.setField("ADDRESS", "45/6");
    ASSERT_TRUE(pop.save()) << ui.texts().join(" | ").toStdString();
    const QString popNo = pop.field("POP_NO");
    ASSERT_TRUE(pop.load(popNo));
    pop.edit();
    // The request has a different last name, address and year, yet none of them is copied over the
    // stored woman's data.
    pop.leaveId();
    EXPECT_EQ(pop.field("LAST_NAME"), QStringLiteral("ใจดี"));
    EXPECT_EQ(pop.field("ADDRESS"), "45/6");
    EXPECT_EQ(pop.field("BIRTH_YEAR"), "2520");
}

// A Christian-era year warns as on the request form, and an age outside 0 to 200 is not saved.
TEST_F(PopEntry, AChristianEraBirthYearWarnsAndItsAgeIsRefused) {
    pop.add();
    fillWoman();
    // 1970 is a Christian-era year: it gives 2569 - 1970 = 599, outside 0 to 200, so the save is
    // refused and nothing is written.
    pop.setField("BIRTH_YEAR", "1970");
    pop.leaveBirthYear();
    EXPECT_EQ(ui.last().caption, QStringLiteral("วันเดือนปีเกิด"));
    EXPECT_EQ(ui.last().text, QStringLiteral("วันเดือนปีเกิดไม่ถูกต้อง  โปรดตรวจสอบ"));
    EXPECT_FALSE(pop.save());
    EXPECT_EQ(ui.last().text, QStringLiteral("โปรดระบุอายุหรือวันเดือนปีเกิดที่ถูกต้อง"));
    EXPECT_EQ(rows("SELECT count(*) FROM pop_tran"), 0);
    // A Buddhist-era year gives 2569 - 2513 = 56, which is accepted.
    pop.setField("BIRTH_YEAR", "2513");
    pop.leaveBirthYear();
    EXPECT_TRUE(pop.save());
}

TEST_F(PopEntry, CancelLeavesAGapAndDeleteAsksOnce) {
    pop.add();
    // A cancelled add still uses up its number: the next add gets 00000002.
    pop.cancel();
    EXPECT_FALSE(pop.loaded());
    pop.add();
    EXPECT_EQ(pop.field("POP_NO"), "12345-1-00000002");
    fillWoman();
    pop.setField("AGE", "45");
    ASSERT_TRUE(pop.save());
    // A request row with her ID, to show later that remove leaves requests in place.
    SqlQuery(t.db(), "INSERT INTO pap_tran (TR_NO, ID_NO) VALUES ('R1', '1101700230350')").exec();

    pop.edit();
    pop.setField("FIRST_NAME", "เปลี่ยน");
    // Cancel during an edit puts back the saved values.
    pop.cancel();
    EXPECT_EQ(pop.field("FIRST_NAME"), QStringLiteral("สมศรี"));

    // The scripted answer to the confirmation: false keeps the record.
    ui.answer(false);
    pop.remove();
    EXPECT_EQ(ui.last().text, QStringLiteral("ต้องการลบ สมศรี ใจดี?"));
    EXPECT_EQ(rows("SELECT count(*) FROM pop_tran"), 1);
    ui.answer(true);
    pop.remove();
    // Only the pop_tran row goes; the request row remains.
    EXPECT_EQ(rows("SELECT count(*) FROM pop_tran"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM pap_tran"), 1);
    EXPECT_FALSE(pop.loaded());
}

TEST_F(PopEntry, TypingOnlyLandsWhileEditingAndCopiesAndPickers) {
    // Before add the form is not editing, so the value is dropped.
    pop.setField("FIRST_NAME", "x");
    EXPECT_TRUE(pop.field("FIRST_NAME").isEmpty());
    // history with no woman chosen only shows a message.
    pop.history();
    EXPECT_EQ(ui.last().text, QStringLiteral("โปรดเลือกประชากรในพื้นที่  "));
    pop.add();
    pop.setField("LAW_ADDRESS", "7/1");
    pop.setField("LAW_MOO_NO", "2");
    pop.setField("LAW_AREA_CODE", "500105");
    pop.copyFromLawAddress();
    EXPECT_EQ(pop.field("ADDRESS"), "7/1");
    EXPECT_EQ(pop.field("AREA_CODE"), "500105");
    // Queues the answer that the area picker screen will return.
    ui.answerScreen<screens::AreaPicker>({.areaCode = "500201"});
    // pickArea(true) writes the picked code into LAW_AREA_CODE, and focus moves to the ID box.
    EXPECT_EQ(pop.pickArea(true), Focus::Id);
    EXPECT_EQ(openedWith<screens::AreaPicker>(ui.last()).code, "500101");
    EXPECT_EQ(pop.field("LAW_AREA_CODE"), "500201");
    // Copying to the registered address overwrites the area just picked.
    pop.copyToLawAddress();
    EXPECT_EQ(pop.field("LAW_AREA_CODE"), "500105");
    pop.setField("ID_NO", "1101700230350");
    pop.history();
    EXPECT_EQ(openedWith<screens::ClientHistoryDialog>(ui.last()).idNo, "1101700230350");
    pop.setField("TITLE_CODE", "02");
    // A title code fills in its title name, and an empty code clears it.
    pop.leaveTitle();
    EXPECT_EQ(pop.field("TITLE_NAME"), QStringLiteral("นางสาว"));
    pop.setField("TITLE_CODE", "");
    pop.leaveTitle();
    EXPECT_TRUE(pop.field("TITLE_NAME").isEmpty());
}

TEST_F(PopEntry, AFailedWriteKeepsEverythingForAnotherTry) {
    // INSERTs into pop_tran fail with "disk full" until allowWrites lifts the refusal.
    refuseWrites(t.db(), "refuse", "INSERT", "pop_tran", "disk full");
    pop.add();
    fillWoman();
    pop.setField("AGE", "33");
    EXPECT_FALSE(pop.save());
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_TRUE(ui.last().text.contains("disk full"));
    // A failed write stays in Add with every typed value, so the same save can simply be repeated.
    EXPECT_EQ(pop.state(), PopulationFormLogic::State::Add);
    EXPECT_EQ(pop.field("FIRST_NAME"), QStringLiteral("สมศรี"));
    allowWrites(t.db(), "refuse", "pop_tran");
    EXPECT_TRUE(pop.save());
    EXPECT_EQ(rows("SELECT count(*) FROM pop_tran"), 1);
}
