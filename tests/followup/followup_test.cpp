/*
 * Drives the follow-up form's logic against a test database and a scripted interaction: choosing a
 * client by request number or by name, adding, cancelling and deleting referrals, and recording
 * treatment activities with their methods. Each test first chooses her request R-1, then works
 * through the form's dialogs. The scripted interaction keeps every message and screen the form
 * shows, which the tests read back through last(). Rows are counted straight from the database to
 * see what a save, cancel or delete left behind. A refused write checks that an activity and its
 * methods are stored together or not at all.
 */
#include "faults.h"
#include "followup/FollowUpFormLogic.h"
#include "frozenclock.h"
#include "platform/SqlQuery.h"
#include "records/Screens.h"
#include "scriptedinteraction.h"
#include "setup/Screens.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;
using Methods = TreatmentDialogLogic::Methods;

namespace {

// Today is 15 June 2024 (2567); her request R-1 was taken at another unit.
class FollowUp : public ::testing::Test {
protected:
    // The clock is declared first, so it is frozen before the database and the form are built. The
    // constructor body then adds the facility H9 and her request R-1 that the tests work with.
    FollowUp() : clock(QDate(2024, 6, 15), QTime(11, 0)) {
        t.setUpSite();
        // H9's TITLE and NAME, joined by a blank, are what leaving a facility field shows: "รพ.
        // ศูนย์".
        insertRow(t.db(), "id_hospital", {{"CODE", "H9"}, {"TITLE", "รพ."}, {"NAME", "ศูนย์"}});
        // AGE 47 and BIRTH_YEAR 2520 reappear later as the referral's AGE and BIRTH_STRING.
        insertRow(t.db(), "pap_tran",
                  {{"TR_NO", "R-1"},
                   {"HN_NO", "HN-7"},
                   {"ID_NO", "3500000000019"},
                   {"TITLE_CODE", "01"},
                   {"TITLE_NAME", "นาง"},
                   {"FIRST_NAME", "บุญมี"},
                   {"LAST_NAME", "ทองดี"},
                   {"BIRTH_YEAR", "2520"},
                   {"AGE", 47},
                   {"OBTAIN_DATE", "2024-05-02"},
                   {"HOSPITAL_NAME", "รพ.สต.บ้านสวน"}});
    }

    // Reads a single count from the test database, so a test can see what a save, cancel or delete
    // left.
    int rows(const QString& sql) { return countRows(t.db(), sql); }

    FrozenClock clock;
    TestDb t;
    ScriptedInteraction ui;
    // The form takes t.dm() and ui when it is built, so it must stay declared after t and ui,
    // because members are built in declaration order.
    FollowUpFormLogic form{t.dm(), ui};
};

TEST_F(FollowUp, ChoosingHerByARequestNumberFillsTheBand) {
    // Both adds refuse while nobody is chosen, each with its own message.
    EXPECT_FALSE(form.startAddReferral());  // nobody chosen yet
    EXPECT_EQ(ui.last().text, "กรุณาระบุผู้รับบริการที่ต้องการส่งต่อ  โปรดตรวจสอบ");
    EXPECT_FALSE(form.startAddActivity());
    EXPECT_EQ(ui.last().text, "กรุณาระบุผู้รับบริการที่ต้องการบันทึกการรักษา/ติดตามผล  โปรดตรวจสอบ");

    ui.shown.clear();
    // A number matching exactly one request chooses it directly; the shown list staying empty
    // proves no search screen opened.
    ASSERT_TRUE(form.chooseByNumber("R-1"));  // one match: no search shown
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_TRUE(form.chosen());
    EXPECT_EQ(form.fullName(), "นางบุญมี ทองดี");
    EXPECT_EQ(form.age(), "47");
    EXPECT_EQ(form.requestText("HOSPITAL_NAME"), "รพ.สต.บ้านสวน");
    EXPECT_EQ(form.person().hn, "HN-7");

    // The next screen is cancelled: an unknown number opens the request search, and once cancelled
    // it chooses nobody.
    ui.cancelScreen();
    EXPECT_FALSE(form.chooseByNumber("NO-SUCH"));
    EXPECT_EQ(ui.last().caption, "RequestSearchDialog");

    // By name she has no hospital number; her newest request identifies her.
    ui.answerScreen<screens::NameSearchDialog>({.firstName = "บุญมี",
                                                .lastName = "ทองดี",
                                                .idNo = "3500000000019",
                                                .birthYear = "2520",
                                                .age = 47});
    // The scripted answer stands for her pick in the name search. The dialog opens with the typed
    // part of the name. Her pick carries no hospital number, so person().hn stays empty while R-1
    // fills the band.
    ASSERT_TRUE(form.chooseByName("บุญ"));
    const screens::NameSearchDialog::Args byName = openedWith<screens::NameSearchDialog>(ui.last());
    EXPECT_EQ(byName.caption, "ค้นหาชื่อ");
    EXPECT_EQ(byName.firstName, "บุญ");
    EXPECT_EQ(form.person().hn, "");
    EXPECT_EQ(form.requestText("TR_NO"), "R-1");
}

TEST_F(FollowUp, AReferralNeedsAFacilityAndAReason) {
    ASSERT_TRUE(form.chooseByNumber("R-1"));
    ASSERT_TRUE(form.startAddReferral());
    ReferralDialogLogic& d = form.referralDialog();
    // Save checks the facility before the reason, so with both empty only the facility message
    // shows.
    EXPECT_FALSE(form.saveReferral());
    EXPECT_EQ(ui.last().caption, "ส่งต่อผู้ป่วย");
    EXPECT_EQ(ui.last().text, "โปรดระบุสถานพยาบาลที่ส่งไป");
    d.setText("REFER_TO_HOS", "H9");
    d.leaveHospital();
    EXPECT_EQ(d.text("REFER_TO_HOS_NAME"), "รพ. ศูนย์");
    EXPECT_FALSE(form.saveReferral());
    EXPECT_EQ(ui.last().text, "โปรดระบุเหตุผลที่ส่งไป");
    d.setText("REASON_CODE", "3");
    d.leaveReason();
    d.setText("PATENT_CODE", "1");
    d.leavePatent();
    // Dates are typed in Buddhist-era years: 2567 is 2024, the frozen clock's year. AGE 47 is
    // copied from the request.
    ASSERT_TRUE(d.setDateText("01/07/2567"));
    EXPECT_EQ(d.text("AGE"), "47");
    ASSERT_TRUE(form.saveReferral());
    ASSERT_EQ(form.referrals().size(), 1);
    const QVariantMap r = form.referrals().first();
    EXPECT_EQ(r.value("REASON_NAME").toString(), "สงสัยมะเร็ง");
    EXPECT_EQ(r.value("PATENT_NAME").toString(), "หลักประกันสุขภาพถ้วนหน้า");
    EXPECT_EQ(r.value("HN_NO").toString(), "HN-7");
    EXPECT_EQ(r.value("HOSPITAL_CODE").toString(), "12345");
    // Only her birth year is known, so day and month show as dashes.
    EXPECT_EQ(r.value("BIRTH_STRING").toString(), "- - 2520");
    EXPECT_EQ(r.value("full_name").toString(), "นางบุญมี ทองดี");

    // A cancelled add leaves nothing; a delete asks first.
    ASSERT_TRUE(form.startAddReferral());
    form.cancelReferral();
    EXPECT_EQ(rows("SELECT count(*) FROM refer_tran"), 1);
    // With no answer scripted, the confirmation does not come back yes and the referral stays.
    // After ui.answer(true), the same delete goes through.
    EXPECT_FALSE(form.deleteReferral(0));
    EXPECT_EQ(ui.last().text, "โปรดยืนยันการลบข้อมูลการส่งต่อ?");
    ui.answer(true);
    ASSERT_TRUE(form.deleteReferral(0));
    EXPECT_EQ(rows("SELECT count(*) FROM refer_tran"), 0);
}

TEST_F(FollowUp, ThePlaceRuleAndTheTreatmentSaveChecks) {
    ASSERT_TRUE(form.chooseByNumber("R-1"));
    ASSERT_TRUE(form.startAddActivity());
    TreatmentDialogLogic& d = form.treatmentDialog();
    // A new activity starts at place H, a facility, whose methods come from the TreatFu code list.
    EXPECT_EQ(d.text("HOS_FLAG"), "H");
    EXPECT_EQ(d.methodCaption(), "การตรวจรักษา");
    EXPECT_EQ(d.methodTitle(), "การรักษา");
    EXPECT_EQ(d.methodCodes(), CodeListId::TreatFu);
    form.defineMethods();  // the register of the shown kind's methods
    EXPECT_EQ(openedWith<screens::CodeListEditor>(ui.last()).title, "กำหนดวิธีการตรวจรักษา");
    d.setText("FU_HOSPITAL_CODE", "H9");
    d.leaveFacility();
    d.addMethod();
    d.setMethodCode(0, "13");
    d.addMethod();
    d.setMethodCode(1, "15");

    // Another method: the facility and its methods go.
    d.setPlace("O");
    EXPECT_EQ(d.methodCaption(), "รักษาด้วยวิธีอื่น");
    EXPECT_EQ(d.methodTitle(), "วิธีการรักษาอื่น");
    EXPECT_EQ(d.methodCodes(), CodeListId::Treat2);
    form.defineMethods();
    EXPECT_EQ(openedWith<screens::CodeListEditor>(ui.last()).title, "กำหนดการรักษาด้วยวิธีอื่น");
    EXPECT_EQ(d.text("FU_HOSPITAL_CODE"), "");
    // Both methods entered under H are dropped rather than carried over, so the save fails for
    // lack of another-method entry.
    EXPECT_EQ(d.methodCount(Methods::Facility), 0);
    EXPECT_FALSE(d.saveEntry());
    EXPECT_EQ(ui.last().text, "โปรดระบุวิธีการรักษาอื่น");

    // Going back to H does not restore the facility or its methods, so the save now fails on the
    // facility, and nothing has reached pap_activity.
    d.setPlace("H");
    EXPECT_FALSE(d.saveEntry());
    EXPECT_EQ(ui.last().caption, "ติดตามผู้ป่วย");
    EXPECT_EQ(ui.last().text, "โปรดระบุสถานพยาบาล");
    EXPECT_EQ(rows("SELECT count(*) FROM pap_activity"), 0);

    d.setText("FU_HOSPITAL_CODE", "H9");
    d.leaveFacility();
    d.addMethod();
    d.setMethodCode(0, "13");
    d.addMethod();
    d.setMethodCode(1, "15");
    d.setText("ICD_CODE", "N87.2");
    d.leaveIcd();
    ASSERT_TRUE(d.saveEntry()) << ui.texts().join(" | ").toStdString();
    form.finishActivity();
    // Each method is its own pap_tr row with its own TRAN_NO: two methods give two rows and two
    // distinct numbers.
    EXPECT_EQ(rows("SELECT count(*) FROM pap_tr WHERE TR_TYPE = 'FU' AND SELECT_FLAG = '1'"), 2);
    EXPECT_EQ(rows("SELECT count(DISTINCT TRAN_NO) FROM pap_tr"), 2);
    ASSERT_EQ(form.activities().size(), 1);
    const QVariantMap a = form.activities().first();
    EXPECT_EQ(a.value("place").toString(), "รพ. ศูนย์");
    // Codes 13 and 15 show by their names, comma-joined in the order they were entered.
    EXPECT_EQ(a.value("treat").toString(), "LEEP,Cryotherapy");
    EXPECT_EQ(a.value("ICD_NAME").toString(), "Severe cervical dysplasia");

    // Treated by another method: its place reads so; the newest row comes first.
    ASSERT_TRUE(form.startAddActivity());
    d.setPlace("O");
    ASSERT_TRUE(d.setDateText("20/06/2567"));
    d.addMethod();
    d.setMethodCode(0, "22");
    ASSERT_TRUE(d.saveEntry());
    form.finishActivity();
    ASSERT_EQ(form.activities().size(), 2);
    EXPECT_EQ(form.activities().first().value("place").toString(), "ตรวจรักษาด้วยวิธีอื่น");
    EXPECT_EQ(form.activities().first().value("treat").toString(), "รักษาการติดเชื้อ");

    // Closing after an add leaves no row; deleting an activity takes its methods.
    ASSERT_TRUE(form.startAddActivity());
    form.finishActivity();
    EXPECT_EQ(rows("SELECT count(*) FROM pap_activity"), 2);
    ui.answer(true);
    // Index 1 is the older activity, since the newest comes first. Deleting it leaves 2 − 1 = 1
    // activity and 3 − 2 = 1 method row, the one for code 22.
    ASSERT_TRUE(form.deleteActivity(1));
    EXPECT_EQ(ui.last().text, "โปรดยืนยันการลบข้อมูลการติดตามผู้ป่วย?");
    EXPECT_EQ(rows("SELECT count(*) FROM pap_activity"), 1);
    EXPECT_EQ(rows("SELECT count(*) FROM pap_tr"), 1);
}

TEST_F(FollowUp, AFailedWriteLeavesNothingAndTheDialogAsTyped) {
    ASSERT_TRUE(form.chooseByNumber("R-1"));
    ASSERT_TRUE(form.startAddActivity());
    TreatmentDialogLogic& d = form.treatmentDialog();
    d.setText("FU_HOSPITAL_CODE", "H9");
    d.addMethod();
    d.setMethodCode(0, "13");
    // Only inserts into pap_activity are refused. pap_tr staying at zero shows that the methods
    // are not kept without their activity.
    refuseWrites(t.db(), "no_activity", "INSERT", "pap_activity", "disk full");
    EXPECT_FALSE(d.saveEntry());
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_EQ(rows("SELECT count(*) FROM pap_tr"), 0);  // the methods went back with it
    EXPECT_EQ(d.text("FU_HOSPITAL_CODE"), "H9");
    // Once the refusal is lifted, the same dialog saves as typed, with nothing entered again.
    allowWrites(t.db(), "no_activity", "pap_activity");
    ASSERT_TRUE(d.saveEntry());
    EXPECT_EQ(rows("SELECT count(*) FROM pap_tr"), 1);
    EXPECT_EQ(rows("SELECT count(*) FROM pap_activity"), 1);
}

}  // namespace
