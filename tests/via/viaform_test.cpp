/*
 * Tests the VIA screening entry logic, ViaFormLogic, without widgets, against a test database
 * whose clock is frozen at 15 June 2024. Each test drives the form through its commands and
 * field-leave handlers, then checks field texts, command states, the dialogs recorded by
 * ScriptedInteraction and the rows in via_tran. The fixture seeds one site and the provider code
 * P01, then opens the form. earlierScreening adds prior via_tran rows for the same ID to exercise
 * the duplicate, site, export and delete rules. Replies to questions are queued on ui before the
 * call that asks them.
 */
#include "frozenclock.h"
#include "platform/SqlQuery.h"
#include "records/HpvTriage.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"
#include "via/Screens.h"
#include "via/ViaFormLogic.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;
using Command = ViaFormLogic::Command;

namespace {

constexpr const char* kId = "1101700203450";  // passes the check digit

// Today is 15 June 2024 (2567) at site 12345.
class ViaForm : public ::testing::Test {
protected:
    // The clock member is declared first, so it is frozen before TestDb and the form are built.
    // The provider row is inserted before codes().reload() so the code lists include P01, which
    // later tests resolve through PERFORM_CODE.
    ViaForm() : clock(QDate(2024, 6, 15), QTime(10, 0)) {
        t.setUpSite();
        insertRow(t.db(), "id_setup",
                  {{"ID_TYPE", "PER_CODE"},
                   {"ID_CODE", "P01"},
                   {"ID_DESC", "สมใจ รักงาน"},
                   {"ID_PARENT", "2"}});
        t.dm().codes().reload();
        form.open();
    }

    // Inserts a prior screening for kId with a fixed last name and birth year 2520; only its
    // number, date, site and first name vary. The fixed last name shows up in the delete
    // confirmation text.
    void earlierScreening(const QString& trNo, const QString& date, const QString& site,
                          const QString& first) {
        insertRow(t.db(), "via_tran",
                  {{"TR_NO", trNo},
                   {"TR_DATE", date},
                   {"HOSPITAL_CODE", site},
                   {"ID_NO", kId},
                   {"FIRST_NAME", first},
                   {"LAST_NAME", "คัดกรองก่อน"},
                   {"BIRTH_YEAR", "2520"}});
    }

    // Scans ui.shown from the newest entry back, so the latest message of that kind wins; returns
    // a default Shown when none matches.
    Shown lastOf(const QString& kind) const {
        for (qsizetype i = ui.shown.size() - 1; i >= 0; --i)
            if (ui.shown[i].kind == kind)
                return ui.shown[i];
        return {};
    }

    int rows(const QString& sql) { return countRows(t.db(), sql); }

    FrozenClock clock;
    TestDb t;
    ScriptedInteraction ui;
    // Declared last, so it is built after the test database and the scripted interaction it is
    // given.
    ViaFormLogic form{t.dm(), ui};
};

// A fresh form allows only Add and Find. add() fills a new number, today's date, the site's code
// and area, and VIA_STATUS 1. The status line shows the Buddhist year: 2024 + 543 = 2567.
TEST_F(ViaForm, OpensWithAddAndFindAndAddsWithTheSitesDefaults) {
    EXPECT_TRUE(form.enabled(Command::Add));
    EXPECT_TRUE(form.enabled(Command::Find));
    EXPECT_FALSE(form.enabled(Command::Print));
    EXPECT_FALSE(form.enabled(Command::Save));
    form.add();
    EXPECT_EQ(form.state(), ViaFormLogic::State::Insert);
    EXPECT_FALSE(form.text("TR_NO").isEmpty());
    EXPECT_EQ(form.date("TR_DATE"), QDate(2024, 6, 15));
    EXPECT_EQ(form.text("HOSPITAL_CODE"), "12345");
    EXPECT_EQ(form.text("VIA_STATUS"), "1");
    EXPECT_EQ(form.text("AREA_CODE"), t.dm().site().areaCode());
    EXPECT_FALSE(form.enabled(Command::Add));
    EXPECT_TRUE(form.enabled(Command::Save));
    EXPECT_EQ(form.statusText(1), "Create Date: 15 มิ.ย. 2567 10:00");
}

TEST_F(ViaForm, SaveNeedsAProviderAndClearsTheExportMarks) {
    form.add();
    form.setText("FIRST_NAME", "สมศรี");
    form.setText("BIRTH_DAY", "5");
    form.setText("BIRTH_MONTH", "3");
    form.setText("BIRTH_YEAR", "2520");
    form.setText("CRYO_STATE", "2");
    EXPECT_FALSE(form.saveEntry());
    EXPECT_EQ(ui.last().caption, "ชื่อผู้ให้บริการ");
    EXPECT_EQ(ui.last().text, "โปรดระบุชื่อผู้ให้บริการ ");
    EXPECT_EQ(rows("SELECT count(*) FROM via_tran"), 0);
    form.setText("PERFORM_CODE", "P01");
    // Leaving the provider field looks P01 up in id_setup and fills PERFORM_NAME from its ID_DESC.
    form.leavePerformer();
    EXPECT_EQ(form.text("PERFORM_NAME"), "สมใจ รักงาน");
    ASSERT_TRUE(form.saveEntry()) << ui.texts().join(" | ").toStdString();
    EXPECT_EQ(form.state(), ViaFormLogic::State::Browse);
    const QString trNo = form.text("TR_NO");
    // BIRTH_STRING is composed from the split day 5, month 3 and year 2520.
    EXPECT_EQ(scalar(t.db(), "SELECT BIRTH_STRING FROM via_tran").toString(), "5 มี.ค. 2520");

    // An exported screening saved again is exported again; the stored choice comes back.
    SqlQuery(t.db(), "UPDATE via_tran SET EXPORT_DATE = '2024-06-01', SELECT_FLAG = 'Y'").exec();
    // Reloaded so the form reads the export marks that were set directly in SQL.
    form.load(trNo);
    EXPECT_EQ(form.text("CRYO_STATE"), "2");
    ASSERT_TRUE(form.edit());
    ASSERT_TRUE(form.saveEntry());
    // Saving the edited row sets both EXPORT_DATE and SELECT_FLAG back to null.
    EXPECT_EQ(rows("SELECT count(*) FROM via_tran WHERE EXPORT_DATE IS NULL AND SELECT_FLAG IS "
                   "NULL"),
              1);
}

TEST_F(ViaForm, AnotherSitesScreeningCanBeNeitherEditedNorDeleted) {
    // Site 99999 differs from this site 12345, so the row can be opened and printed, but edit and
    // remove refuse it.
    earlierScreening("V-OTHER", "2024-01-02", "99999", "ที่อื่น");
    form.load("V-OTHER");
    EXPECT_TRUE(form.enabled(Command::Print));
    EXPECT_FALSE(form.edit());
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_EQ(ui.last().text, "ไม่สามารถแก้ไขได้.");
    EXPECT_FALSE(form.remove());
    EXPECT_EQ(rows("SELECT count(*) FROM via_tran"), 1);
}

TEST_F(ViaForm, DeleteAsksNamingTheWomanAndRefusesAnExportedOne) {
    earlierScreening("V-1", "2024-01-02", "12345", "สมศรี");
    SqlQuery(t.db(), "UPDATE via_tran SET TITLE_NAME = 'นาง', EXPORT_DATE = '2024-02-01'").exec();
    form.load("V-1");
    // With EXPORT_DATE set, the removal is refused with the export message.
    EXPECT_FALSE(form.remove());
    EXPECT_EQ(ui.last().text, "ไม่สามารถลบได้เนื่องจากมีการ Export ข้อมูลออกไปแล้ว  โปรดตรวจสอบ");
    SqlQuery(t.db(), "UPDATE via_tran SET EXPORT_DATE = NULL").exec();
    // Reloaded so the cleared EXPORT_DATE is seen; with no answer queued, the confirmation that
    // follows is declined.
    form.load("V-1");
    EXPECT_FALSE(form.remove());  // declined
    EXPECT_EQ(ui.last().text,
              "ลบข้อมูลการคัดกรองด้วยวิธี VIA ของผู้รับบริการชื่อ นางสมศรี คัดกรองก่อน โปรดยืนยันการลบข้อมูลนี้");
    // Queues answer 1 for the next question, which confirms the removal; afterwards the form is
    // Closed.
    ui.answer(1);
    ASSERT_TRUE(form.remove());
    EXPECT_EQ(rows("SELECT count(*) FROM via_tran"), 0);
    EXPECT_EQ(form.state(), ViaFormLogic::State::Closed);
}

TEST_F(ViaForm, CancelDropsANewScreeningAndRestoresAnEditedOne) {
    // Cancelling a new entry closes the form and leaves its fields empty. Cancelling an edit goes
    // back to Browse with the stored values.
    form.add();
    form.cancelEntry();
    EXPECT_EQ(form.state(), ViaFormLogic::State::Closed);
    EXPECT_EQ(form.text("TR_NO"), "");
    earlierScreening("V-1", "2024-01-02", "12345", "สมศรี");
    form.load("V-1");
    ASSERT_TRUE(form.edit());
    form.setText("FIRST_NAME", "เปลี่ยน");
    form.cancelEntry();
    EXPECT_EQ(form.state(), ViaFormLogic::State::Browse);
    EXPECT_EQ(form.text("FIRST_NAME"), "สมศรี");
}

// Another screening at this site in the same year asks; last year's or another site's does not.
TEST_F(ViaForm, SameYearAtThisSiteAsksAndTheRegisterComesFirst) {
    // Neither row triggers the question: 2023-12-31 falls in the year before the frozen 2024, and
    // V-ELSEWHERE is at site 99999.
    earlierScreening("V-LAST-YEAR", "2023-12-31", "12345", "ปีก่อน");
    earlierScreening("V-ELSEWHERE", "2024-03-01", "99999", "ที่อื่น");
    form.add();
    form.setText("ID_NO", "1-1017-00203-45-0");
    EXPECT_EQ(form.text("ID_NO"), kId);  // kept without its dashes
    form.leaveIdNo();
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.texts().join(" | ").toStdString();
    EXPECT_EQ(form.text("FIRST_NAME"), "");  // no register row, no question: nothing filled
    form.cancelEntry();

    earlierScreening("V-THIS-YEAR", "2024-02-01", "12345", "ปีนี้");
    form.add();
    form.setText("ID_NO", kId);
    // The reply must be queued before leaveIdNo, which asks the question. Answer 2 declines
    // showing the old record, but the form still fills from it.
    ui.answer(2);  // "ไม่แสดง"
    form.leaveIdNo();
    const Shown question = lastOf("dlg2");
    EXPECT_EQ(question.text,
              "เลขประจำตัวประชาชน 1101700203450 เคยคัดกรองด้วยวิธี VIA ในปีนี้แล้ว  "
              "ต้องการให้แสดงข้อมูลเดิมหรือไม่");
    EXPECT_EQ(question.args.value("ok").toString(), "แสดง");
    EXPECT_EQ(form.text("FIRST_NAME"), "ปีนี้");  // from the earlier screening
    // Age is the service year less the birth year: 2567 - 2520 = 47.
    EXPECT_EQ(form.text("AGE"), "47");
    form.cancelEntry();

    // The register wins over the earlier screening.
    insertRow(
        t.db(), "pop_tran",
        {{"POP_NO", "P-1"}, {"ID_NO", kId}, {"FIRST_NAME", "ทะเบียน"}, {"BIRTH_YEAR", "2519"}});
    form.add();
    form.setText("ID_NO", kId);
    ui.answer(2);
    form.leaveIdNo();
    EXPECT_EQ(form.text("FIRST_NAME"), "ทะเบียน");
    // The register's birth year 2519 gives 2567 - 2519 = 48, one more than the earlier screening
    // would give.
    EXPECT_EQ(form.text("AGE"), "48");
    form.cancelEntry();

    // "แสดง": the earlier screening is shown instead.
    form.add();
    form.setText("ID_NO", kId);
    // Answer 1 accepts: the form loads the earlier screening in Browse instead of keeping the new
    // entry.
    ui.answer(1);
    form.leaveIdNo();
    EXPECT_EQ(form.state(), ViaFormLogic::State::Browse);
    EXPECT_EQ(form.text("TR_NO"), "V-THIS-YEAR");
}

TEST_F(ViaForm, AWrongCheckDigitIsReportedAndKept) {
    form.add();
    // The last digit differs from kId's, so the check digit fails; the message is shown but the
    // value stays in the field.
    form.setText("ID_NO", "1101700203451");
    form.leaveIdNo();
    EXPECT_EQ(ui.last().text, "เลขประจำตัวประชาชนไม่ถูกต้อง");
    EXPECT_EQ(form.text("ID_NO"), "1101700203451");
    EXPECT_FALSE(ViaFormLogic::idTextValid("1101700203451"));
    EXPECT_TRUE(ViaFormLogic::idTextValid(kId));
}

TEST_F(ViaForm, BirthDateAndAgeRules) {
    form.add();
    // Dates are typed day/month/year in the Buddhist era, so the service year here is 2550.
    ASSERT_TRUE(form.setDateText("TR_DATE", "01/07/2550"));
    form.setText("BIRTH_DAY", "12");
    form.setText("BIRTH_MONTH", "4");
    // Leaving an age of 40 sets the birth year to 2550 - 40 = 2510 and clears the day and month.
    form.enterAge();
    form.setText("AGE", "40");
    form.leaveAge();
    EXPECT_EQ(form.text("BIRTH_YEAR"), "2510");
    EXPECT_EQ(form.text("BIRTH_DAY"), "");
    EXPECT_EQ(form.text("BIRTH_MONTH"), "");
    form.setText("BIRTH_DAY", "31");
    form.setText("BIRTH_MONTH", "2");
    // 31 February is not a date, so the handler warns and returns Focus::Day to send the cursor
    // back to the day.
    EXPECT_EQ(form.leaveBirthDayOrMonth(), ViaFormLogic::Focus::Day);
    EXPECT_EQ(ui.last().text, "วันเดือนปีเกิดไม่ถูกต้อง  โปรดตรวจสอบ");
    form.setText("BIRTH_DAY", "1");
    form.setText("BIRTH_YEAR", "2520");
    EXPECT_EQ(form.leaveBirthYear(), ViaFormLogic::Focus::None);
    // With day 1 and year 2520, the age is 2550 - 2520 = 30 and no focus is held.
    EXPECT_EQ(form.text("AGE"), "30");
}

// As on the request and population forms: a Christian-era birth year is warned of, typed or
// copied from the register, and the age it gives is not saved.
TEST_F(ViaForm, AChristianEraBirthYearWarnsAndItsAgeIsNotSaved) {
    const QString bad = "วันเดือนปีเกิดไม่ถูกต้อง  โปรดตรวจสอบ";
    form.add();
    form.setText("PERFORM_CODE", "P01");
    form.leavePerformer();
    form.setText("BIRTH_YEAR", "1970");
    // A Christian-era year only warns, in the Normal tone: the focus is not held and the age is
    // still worked out from it. The refused save later uses the Red tone.
    EXPECT_EQ(form.leaveBirthYear(), ViaFormLogic::Focus::None);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().caption, "วันเดือนปีเกิด");
    EXPECT_EQ(ui.last().text, bad);
    EXPECT_EQ(ui.last().tone, MessageTone::Normal);
    EXPECT_EQ(form.text("AGE"), "597");  // 2024 - (1970 - 543)
    EXPECT_FALSE(form.saveEntry());
    EXPECT_EQ(ui.last().caption, "เก็บข้อมูล");
    EXPECT_EQ(ui.last().text, "โปรดระบุอายุหรือวันเดือนปีเกิดที่ถูกต้อง");
    EXPECT_EQ(ui.last().tone, MessageTone::Red);
    EXPECT_EQ(rows("SELECT count(*) FROM via_tran"), 0);
    form.setText("BIRTH_YEAR", "2513");
    // Cleared so the empty check below sees only what leaveBirthYear shows.
    ui.shown.clear();
    form.leaveBirthYear();
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.texts().join(" | ").toStdString();
    // 2567 - 2513 = 54, which the save then stores in AGE.
    EXPECT_EQ(form.text("AGE"), "54");
    ASSERT_TRUE(form.saveEntry()) << ui.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT count(*) FROM via_tran WHERE AGE = 54"), 1);

    insertRow(
        t.db(), "pop_tran",
        {{"POP_NO", "P-1"}, {"ID_NO", kId}, {"FIRST_NAME", "ทะเบียน"}, {"BIRTH_YEAR", "1970"}});
    form.add();
    form.setText("ID_NO", kId);
    ui.shown.clear();
    // The register's 1970 is copied along with the name and raises the same single warning, while
    // leaveIdNo still returns Focus::None.
    EXPECT_EQ(form.leaveIdNo(), ViaFormLogic::Focus::None);
    EXPECT_EQ(form.text("FIRST_NAME"), "ทะเบียน");
    EXPECT_EQ(ui.texts(), QStringList{bad});
    EXPECT_EQ(form.text("AGE"), "597");
}

TEST_F(ViaForm, AnIdOfOtherThanThirteenDigitsKeepsTheFocusAndLinksNothing) {
    insertRow(t.db(), "pop_tran", {{"POP_NO", "P-1"}, {"ID_NO", kId}, {"FIRST_NAME", "ทะเบียน"}});
    form.add();
    // With twelve digits, the register row for the full kId is not linked, and leaveIdNo returns
    // Focus::Stay.
    form.setText("ID_NO", QString(kId).left(12));
    EXPECT_EQ(form.leaveIdNo(), ViaFormLogic::Focus::Stay);
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_EQ(ui.last().text, "โปรดระบุเลขประจำตัวประชาชนให้ครบ 13 หลัก");
    EXPECT_EQ(form.text("FIRST_NAME"), "");
}

TEST_F(ViaForm, AServiceDateFarFromTodayWarnsAndTheAgeFollowsIt) {
    form.add();
    form.setText("BIRTH_YEAR", "2520");
    form.leaveBirthYear();
    EXPECT_EQ(form.text("AGE"), "47");
    // 1 July 2550 is years before the frozen today. Leaving the date warns with today's date and
    // recomputes the age from the service year: 2550 - 2520 = 30.
    ASSERT_TRUE(form.setDateText("TR_DATE", "01/07/2550"));
    form.leaveServiceDate();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().caption, ViaFormLogic::kCaption);
    EXPECT_EQ(ui.last().text,
              "วันที่ในเครื่องของท่านปัจจุบัน เป็น วันที่ 15 มิ.ย. 2567 "
              "ถูกต้องหรือไม่ ถ้าถูกต้องแล้ว  โปรดตรวจสอบวันที่รับบริการ");
    EXPECT_EQ(ui.last().tone, MessageTone::Normal);
    EXPECT_EQ(form.text("AGE"), "30");
    // 365 days back is near enough.
    ASSERT_TRUE(form.setDateText("TR_DATE", "16/06/2566"));
    ui.shown.clear();
    form.leaveServiceDate();
    EXPECT_TRUE(ui.shown.isEmpty());
    // 2566 - 2520 = 46: the age follows the service year even without the warning.
    EXPECT_EQ(form.text("AGE"), "46");
}

TEST_F(ViaForm, ASummaryMarkedReferOpensTheReferralControls) {
    const QVector<CodeEntry>& sums = t.dm().codes().list(CodeListId::ViaSum).rows();
    QString refer, other;
    for (const CodeEntry& e : sums)
        (e.fullDescription == "Refer" ? refer : other) = e.code;
    ASSERT_FALSE(refer.isEmpty());
    ASSERT_FALSE(other.isEmpty());
    form.add();
    EXPECT_FALSE(form.referralOpen());
    form.setText("VIA_SUM", refer);
    form.leaveSummary();
    EXPECT_TRUE(form.referralOpen());
    form.setText("REFER_OTH_GYN", "ก้อนที่รังไข่");
    form.setText("VIA_SUM", other);
    form.leaveSummary();
    EXPECT_FALSE(form.referralOpen());
    EXPECT_EQ(form.text("REFER_OTH_GYN"), "ก้อนที่รังไข่");  // values stay
}

TEST_F(ViaForm, DiagramMarksAndTheAbnormalExample) {
    form.add();
    // Parts 0, 1 and 2 are the clock hour, the distance and the size. Distance 5 at hour 3 or hour
    // 12 puts the centre 50 units from the plate centre at (100, 100).
    form.setMarkValue(CervixDiagram::Scj, 0, 3);
    form.setMarkValue(CervixDiagram::Scj, 1, 5);
    form.setMarkValue(CervixDiagram::Scj, 2, 4);
    CervixDiagram::Box b = form.markBox(CervixDiagram::Scj);
    EXPECT_EQ(b.left + b.width / 2, 150);  // 50 units right of the centre
    form.setMarkValue(CervixDiagram::Scj, 0, 12);
    b = form.markBox(CervixDiagram::Scj);
    EXPECT_EQ(b.top + b.height / 2, 50);  // 50 units above it
    form.setMarkValue(CervixDiagram::Scj, 2, 0);
    // A size of 0 hides the box even though hour 12 and distance 5 remain.
    EXPECT_FALSE(form.markBox(CervixDiagram::Scj).shown);
    form.setMarkValue(CervixDiagram::Hole, 0, 15);
    EXPECT_EQ(form.markValue(CervixDiagram::Hole, 0), 12);  // a clock hour

    // Fills all four marks with fixed values, which are then checked part by part.
    form.abnormalExample();
    const int expected[4][3] = {{3, 0, 8}, {2, 5, 5}, {9, 1, 3}, {6, 3, 5}};
    for (int m = 0; m < 4; ++m)
        for (int part = 0; part < 3; ++part)
            EXPECT_EQ(form.markValue(CervixDiagram::Mark(m), part), expected[m][part]);
    form.setText("PERFORM_CODE", "P01");
    ASSERT_TRUE(form.saveEntry());
    // Saving stores the mark values in their IMG_ columns; the example puts 5 in IMG_W_WHITE.
    EXPECT_EQ(scalar(t.db(), "SELECT IMG_W_WHITE FROM via_tran").toInt(), 5);
}

TEST_F(ViaForm, FindAndPrintOpenTheirScreens) {
    earlierScreening("V-1", "2024-01-02", "12345", "สมศรี");
    // The search dialog's reply, the number V-1, is scripted before find() opens the dialog; find
    // then loads that screening.
    ui.answerScreen<screens::ViaSearchDialog>({"V-1"});
    ASSERT_TRUE(form.find());
    EXPECT_EQ(lastOf("screen").caption, "ViaSearchDialog");
    EXPECT_EQ(form.text("FIRST_NAME"), "สมศรี");
    form.print();
    // Print opens PrintViaForm with the loaded screening's number.
    EXPECT_EQ(openedWith<screens::PrintViaForm>(ui.last()).trNo, "V-1");
}

}  // namespace

namespace {

// A triage VIA moves the next step of the HPV test it names, as it is saved and as it is deleted.
TEST_F(ViaForm, ATriageScreeningMovesTheStepOfItsHpvTest) {
    insertRow(t.db(), "hpv_tran",
              {{"TR_NO", "H1"},
               {"ID_NO", kId},
               {"COLLECT_DATE", "2024-05-01"},
               {"REPORT_DATE", "2024-05-10"},
               {"RESULT", "PHR"}});
    // Reads the HPV test's NEXT_STEP directly from the table.
    const auto step = [this] {
        return scalar(t.db(), "SELECT NEXT_STEP FROM hpv_tran WHERE TR_NO = 'H1'").toString();
    };
    // Works out H1's next step before the form runs, so the form finds a test waiting for triage.
    hpv::HpvSteps::refreshTest(t.db(), "H1");
    form.add();
    form.setText("ID_NO", kId);
    // Leaving the ID links the new screening to H1 through HPV_TR_NO.
    form.leaveIdNo();
    // Her test waits for its triage: this screening is it, and the form says so.
    EXPECT_EQ(form.text("HPV_TR_NO"), "H1");
    EXPECT_TRUE(form.hpvLine().startsWith("มีผลตรวจ HPV รอดำเนินการ: "))
        << form.hpvLine().toStdString();
    form.setText("FIRST_NAME", "สมศรี");
    form.setText("VIA_RESULT", "2");
    form.setText("PERFORM_CODE", "P01");
    ASSERT_TRUE(form.saveEntry()) << ui.texts().join(" | ").toStdString();
    // Saving the linked screening with VIA_RESULT 2 moves H1's step to COL. Removing it, once
    // answer 1 confirms, returns the step to TRI.
    EXPECT_EQ(step(), "COL");
    ui.answer(1);
    ASSERT_TRUE(form.remove());
    EXPECT_EQ(step(), "TRI");
}

}  // namespace
