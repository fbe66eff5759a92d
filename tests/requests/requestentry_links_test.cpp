// The links of a woman's national ID on the request form: another request of hers in the same
// year, the fills from her earlier request and from the population register, the badge, and
// making her a member of the register; with the print of the form.
#include "requestentry_fixture.h"

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

const QString kSameYearQuestion =
    QStringLiteral("เลขประจำตัวประชาชน 1101700203450 เคยป้ายเสมียร์ในปีนี้แล้ว  ต้องการให้แสดงข้อมูลเดิมหรือไม่");

void earlierRequest(TestDb& db, const QString& trNo, const QString& obtain, const QString& unit,
                    const QString& first) {
    insertRow(db.db(), "pap_tran",
              {{"TR_NO", trNo},
               {"ID_NO", kValidRequestId},
               {"OBTAIN_DATE", obtain},
               {"HOSPITAL_CODE", unit},
               {"FIRST_NAME", first},
               {"LAST_NAME", "จากใบเก่า"},
               {"BIRTH_YEAR", "2520"},
               {"AREA_CODE", "500102"}});
}

void member(TestDb& db, const QString& first, const QString& area) {
    insertRow(db.db(), "pop_tran",
              {{"POP_NO", "P-1"},
               {"ID_NO", kValidRequestId},
               {"TITLE_NAME", "นาง"},
               {"FIRST_NAME", first},
               {"LAST_NAME", "ในทะเบียน"},
               {"BIRTH_YEAR", "2519"},
               {"BIRTH_STRING", "- - 2519"},
               {"AREA_CODE", area}});
}

// The last thing of a kind shown: the fills may warn of the age after a question.
Shown lastOf(const ScriptedInteraction& ui, const QString& kind) {
    for (qsizetype i = ui.shown.size() - 1; i >= 0; --i)
        if (ui.shown[i].kind == kind)
            return ui.shown[i];
    return {};
}

}  // namespace

// Today is 15 June 2024; the new request's smear is today.
TEST_F(RequestEntryTest, SameYearRequestAsksWhetherToShowIt) {
    earlierRequest(db, "OLD-LAST-YEAR", "2023-12-31", "H9", "ปีก่อน");
    logic.add();
    logic.setText("ID_NO", kValidId);
    ASSERT_TRUE(logic.leaveIdNo());
    EXPECT_FALSE(ui.texts().contains(kSameYearQuestion));  // last year's smear is not a duplicate
    EXPECT_EQ(logic.text("FIRST_NAME"), "ปีก่อน");           // but fills the empty form
    EXPECT_EQ(logic.text("AGE"), "47");
    logic.cancelEntry();

    // A smear at another unit this year: asked; "ไม่แสดง" keeps the new request, filled from it.
    earlierRequest(db, "OLD-THIS-YEAR", "2024-01-02", "H7", "ปีนี้");
    logic.add();
    logic.setText("ID_NO", kValidId);
    ui.answer(2);
    ASSERT_TRUE(logic.leaveIdNo());
    const Shown question = lastOf(ui, "dlg2");
    EXPECT_EQ(question.text, kSameYearQuestion);
    EXPECT_EQ(question.args.value("ok").toString(), "แสดง");
    EXPECT_EQ(question.args.value("cancel").toString(), "ไม่แสดง");
    EXPECT_EQ(logic.identity().dupTrNo(), "OLD-THIS-YEAR");
    EXPECT_EQ(logic.state(), RequestFormLogic::State::Add);
    EXPECT_EQ(logic.text("FIRST_NAME"), "ปีนี้");

    // "แสดง": the new request is dropped and this year's shown in browse state.
    logic.cancelEntry();
    const int before = requests();
    logic.add();
    logic.setText("ID_NO", kValidId);
    ui.answer(1);
    ASSERT_TRUE(logic.leaveIdNo());
    EXPECT_EQ(logic.state(), RequestFormLogic::State::Browse);
    EXPECT_EQ(logic.text("TR_NO"), "OLD-THIS-YEAR");
    EXPECT_EQ(requests(), before);
}

TEST_F(RequestEntryTest, TheRegisterWinsOverAnEarlierRequestAndShowsTheBadge) {
    earlierRequest(db, "OLD-1", "2020-05-05", "H1", "จากใบเก่า");
    member(db, "จากทะเบียน", "500101");
    logic.add();
    EXPECT_FALSE(logic.isPopulationMember());
    logic.setText("ID_NO", kValidId);
    ASSERT_TRUE(logic.leaveIdNo());
    EXPECT_EQ(logic.text("FIRST_NAME"), "จากทะเบียน");
    EXPECT_EQ(logic.text("LAST_NAME"), "ในทะเบียน");
    EXPECT_EQ(logic.text("AREA_CODE"), "500101");
    EXPECT_EQ(logic.text("BIRTH_YEAR"), "2519");
    EXPECT_TRUE(logic.isPopulationMember());

    // A typed name is kept against an earlier request, never against the register.
    logic.cancelEntry();
    logic.add();
    logic.setText("FIRST_NAME", "พิมพ์เอง");
    logic.setText("ID_NO", kValidId);
    ASSERT_TRUE(logic.leaveIdNo());
    EXPECT_EQ(logic.text("FIRST_NAME"), "จากทะเบียน");
}

TEST_F(RequestEntryTest, PickingFromTheRegisterFillsTheIdentity) {
    member(db, "จากทะเบียน", "500101");
    EXPECT_FALSE(logic.pickFromPopulation());  // only while adding or editing
    logic.add();
    ui.answerScreen<screens::PopulationSearchDialog>({.idNo = kValidId});
    ASSERT_TRUE(logic.pickFromPopulation());
    EXPECT_EQ(lastOf(ui, "screen").caption, "PopulationSearchDialog");
    EXPECT_EQ(logic.text("ID_NO"), kValidId);
    EXPECT_EQ(logic.text("FIRST_NAME"), "จากทะเบียน");
    EXPECT_TRUE(logic.isPopulationMember());
}

TEST_F(RequestEntryTest, MakingHerAMemberHasThreeOutcomes) {
    const QString caption = "บันทึกเป็นประชากรในพื้นที่";
    logic.add();
    fillValid();
    logic.setText("AREA_CODE", "");
    logic.makePopulationMember();  // no area code
    EXPECT_EQ(ui.last().caption, caption);
    EXPECT_EQ(ui.last().tone, MessageTone::Red);
    EXPECT_EQ(countRows(db.db(), "SELECT count(*) FROM pop_tran"), 0);

    // Not in the register: written at once with a new number, whatever becomes of the request.
    logic.setText("AREA_CODE", "500101");
    logic.makePopulationMember();
    EXPECT_EQ(ui.last().text, "บันทึกผู้รับบริการเป็นประชากรในพื้นที่เรียบร้อยแล้ว");
    EXPECT_TRUE(logic.isPopulationMember());
    logic.cancelEntry();
    ASSERT_EQ(countRows(db.db(), "SELECT count(*) FROM pop_tran"), 1);
    EXPECT_EQ(scalar(db.db(), "SELECT FIRST_NAME FROM pop_tran").toString(), "สมศรี");
    EXPECT_EQ(scalar(db.db(), "SELECT HOSPITAL_CODE FROM pop_tran").toString(), "12345");
    EXPECT_EQ(scalar(db.db(), "SELECT AGE FROM pop_tran").toInt(), 2024 - (2522 - 543));
    const QString popNo = scalar(db.db(), "SELECT POP_NO FROM pop_tran").toString();
    EXPECT_FALSE(popNo.isEmpty());

    // The same woman again: already a member, nothing written.
    logic.add();
    fillValid();
    logic.setText("AREA_CODE", "500101");
    logic.makePopulationMember();
    EXPECT_EQ(ui.last().text, "ข้อมูลผู้รับบริการนี้ได้กำหนดให้เป็นประชากรในพื้นที่แล้ว");

    // Other data: asked to overwrite; declined keeps the register, accepted overwrites it.
    logic.setText("AREA_CODE", "500102");
    logic.makePopulationMember();
    EXPECT_EQ(ui.last().kind, "dlg2");
    EXPECT_EQ(ui.last().text, "ข้อมูลประชากรในพื้นที่บันทีก สมศรี ใจดี วดป.เกิด " +
                                  scalar(db.db(), "SELECT BIRTH_STRING FROM pop_tran").toString() +
                                  " และที่อยู่  ไม่ตรงกับข้อมูลป้าย");
    EXPECT_EQ(ui.last().args.value("ok").toString(), "ต้องการทับข้อมูลในฐานประชากรในพื้นที่");
    EXPECT_EQ(scalar(db.db(), "SELECT AREA_CODE FROM pop_tran").toString(), "500101");
    ui.answer(1);
    logic.makePopulationMember();
    EXPECT_EQ(scalar(db.db(), "SELECT AREA_CODE FROM pop_tran").toString(), "500102");
    EXPECT_EQ(scalar(db.db(), "SELECT POP_NO FROM pop_tran").toString(), popNo);
    EXPECT_EQ(countRows(db.db(), "SELECT count(*) FROM pop_tran"), 1);
}

TEST_F(RequestEntryTest, ASaveWithoutASmearDateIsRefused) {
    logic.add();
    fillValid();
    ASSERT_TRUE(logic.setDateText("OBTAIN_DATE", "__/__/____"));
    EXPECT_FALSE(logic.saveEntry());
    EXPECT_EQ(ui.last().text, "โปรดระบุวันที่ป้ายเสมียร์");
    EXPECT_EQ(requests(), 0);
}

TEST_F(RequestEntryTest, PrintOpensTheFilledOrTheBlankForm) {
    using Print = screens::PrintRequestForm;
    ui.answerScreen<screens::PrintChoiceDialog>({PrintHeader::Facility, false});
    logic.printForm();  // nothing loaded: the blank form
    EXPECT_EQ(openedWith<Print>(ui.last()).trNo, "");
    EXPECT_EQ(openedWith<Print>(ui.last()).header, PrintHeader::Facility);

    addValid();
    ui.answerScreen<screens::PrintChoiceDialog>({PrintHeader::Programme, false});
    ASSERT_TRUE(logic.saveEntry());  // the first save prints
    const QString trNo = logic.text("TR_NO");
    EXPECT_EQ(openedWith<Print>(ui.last()).trNo, trNo);
    EXPECT_EQ(openedWith<Print>(ui.last()).header, PrintHeader::Programme);

    ui.answerScreen<screens::PrintChoiceDialog>({PrintHeader::Programme, true});
    logic.printForm();  // the blank form asked for
    EXPECT_EQ(openedWith<Print>(ui.last()).trNo, "");
    ui.shown.clear();
    logic.printForm();  // the choice cancelled: nothing printed
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().caption, "PrintChoiceDialog");
}

}  // namespace velmora::test
