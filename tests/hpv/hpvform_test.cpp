/*
 * Tests HpvTestFormLogic against a test database at a frozen date. It covers the order of save's
 * refusals and what a save stores, including the next step and its due date. It also covers the
 * offer of a same-year test by the same ID and where a new test's names are copied from. Finally
 * it covers what blocks a delete and how a later test's step moves after one, and when another
 * unit's test may be edited. Each test gets a fixture that sets up site 12345 and opens the form;
 * storedTest writes a finished test for the one woman, and stored reads a column back.
 * ScriptedInteraction records every message and hands out the answers queued with answer().
 */
#include "frozenclock.h"
#include "hpv/HpvTestFormLogic.h"
#include "platform/SqlQuery.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;
using Command = HpvTestFormLogic::Command;

namespace {

// Every stored test belongs to this one woman, which the same-year offer and the step refresh
// depend on.
constexpr const char* kId = "1101700203450";  // passes the check digit

// Today is 15 June 2024 (2567) at site 12345, which is not a laboratory.
class HpvForm : public ::testing::Test {
protected:
    // Members are built in declaration order, so the clock is frozen before the database and the
    // form exist; the site is set up before open() so the form opens on it.
    HpvForm() : clock(QDate(2024, 6, 15), QTime(10, 0)) {
        t.setUpSite();
        form.open();
    }

    // Collection and report share one date, and no NEXT_STEP or NEXT_DUE is written, so a test
    // that needs steps calls HpvSteps::refreshWoman itself.
    void storedTest(const QString& trNo, const QString& collected, const QString& result,
                    const QString& first = QStringLiteral("สมศรี")) {
        insertRow(t.db(), "hpv_tran",
                  {{"TR_NO", trNo},
                   {"HOSPITAL_CODE", "12345"},
                   {"ID_NO", kId},
                   {"FIRST_NAME", first},
                   {"LAST_NAME", "ตรวจก่อน"},
                   {"BIRTH_YEAR", "2520"},
                   {"COLLECT_DATE", collected},
                   {"COLLECT_METHOD", "S"},
                   {"RESULT", result},
                   {"REPORT_DATE", collected}});
    }

    // The column name is pasted into the SQL and only TR_NO is bound. A NULL reads back as an
    // empty string, which is how a cleared export date is checked.
    QString stored(const QString& column, const QString& trNo) {
        return scalar(t.db(), QStringLiteral("SELECT %1 FROM hpv_tran WHERE TR_NO = ?").arg(column),
                      {trNo})
            .toString();
    }

    FrozenClock clock;
    TestDb t;
    ScriptedInteraction ui;
    HpvTestFormLogic form{t.dm(), ui};
};

TEST_F(HpvForm, SaveChecksItsPartsAndStoresTheResultAndTheNextStep) {
    form.add();
    // A new number begins with the site code followed by "-1-".
    const QString trNo = form.text("TR_NO");
    EXPECT_TRUE(trNo.startsWith("12345-1-")) << trNo.toStdString();
    EXPECT_EQ(form.date("COLLECT_DATE"), QDate(2024, 6, 15));
    EXPECT_FALSE(form.laboratoryPartEnabled()) << "this site is not a laboratory";

    // For each row that has a refusal, save is tried while that field is still empty and must give
    // that refusal; the field is then filled. This proves the name is checked before the
    // collection method.
    const struct {
        const char *column, *value, *refusal;
    } steps[] = {
        {"FIRST_NAME", "สมศรี", "โปรดระบุชื่อผู้รับบริการ"},
        {"COLLECT_METHOD", "C", "โปรดระบุวิธีเก็บตัวอย่าง (เก็บเอง หรือ เจ้าหน้าที่เก็บ)"},
        {"HPV16", "P", nullptr},
    };
    for (const auto& s : steps) {
        if (s.refusal) {
            EXPECT_FALSE(form.saveEntry());
            EXPECT_EQ(ui.last().text, s.refusal);
        }
        form.setText(s.column, s.value);
    }
    // The laboratory's part is typed where the laboratory is this site.
    form.setText("LAB_CODE", "12345");
    EXPECT_TRUE(form.laboratoryPartEnabled());
    EXPECT_EQ(form.result(), hpv::Result::Hpv16);
    EXPECT_FALSE(form.saveEntry());
    EXPECT_EQ(ui.last().text, "โปรดระบุวันที่รายงานผล");
    // The date 10/06/2567 is 10 June 2024 in Buddhist years, five days before the 15 June
    // collection, so save is refused and no row is written.
    ASSERT_TRUE(form.setDateText("REPORT_DATE", "10/06/2567"));
    EXPECT_FALSE(form.saveEntry());
    EXPECT_EQ(ui.last().text, "วันที่รายงานผลต้องไม่ก่อนวันที่เก็บและวันที่รับตัวอย่าง");
    EXPECT_EQ(countRows(t.db(), "SELECT count(*) FROM hpv_tran"), 0) << "nothing half-saved";
    ASSERT_TRUE(form.setDateText("REPORT_DATE", "20/06/2567"));
    // The step is worked out from the typed values before anything is saved.
    EXPECT_EQ(form.nextStep().step, hpv::Step::Colposcopy) << "shown while typed";
    ASSERT_TRUE(form.saveEntry()) << ui.texts().join(" | ").toStdString();

    EXPECT_EQ(form.state(), HpvTestFormLogic::State::Browse);
    EXPECT_EQ(stored("RESULT", trNo), "P16");
    EXPECT_EQ(stored("NEXT_STEP", trNo), "COL");
    // The due date of 20 July 2024 lies one month after the 20 June report date.
    EXPECT_EQ(stored("NEXT_DUE", trNo), "2024-07-20");
    EXPECT_EQ(form.nextStepText(), "ส่งตรวจ Colposcopy ภายใน 20 ก.ค. 2567");
    EXPECT_EQ(form.nextStepTone(), hpv::StepTone::Red);
    EXPECT_TRUE(form.enabled(Command::TriageSmear));
    EXPECT_TRUE(form.enabled(Command::Letter));

    // Saved again after an export, it is exported again; a sample the laboratory could not read
    // is invalid whatever the channels say.
    SqlQuery(t.db(), "UPDATE hpv_tran SET EXPORT_DATE = '2024-06-21', SELECT_FLAG = 'Y'").exec();
    form.load(trNo);
    ASSERT_TRUE(form.edit());
    // The invalid flag overrides the P16 channel: the stored result becomes INV and the step REP.
    form.setInvalidSample(true);
    ASSERT_TRUE(form.saveEntry());
    EXPECT_EQ(stored("RESULT", trNo), "INV");
    EXPECT_EQ(stored("NEXT_STEP", trNo), "REP");
    EXPECT_EQ(stored("EXPORT_DATE", trNo), "");
    EXPECT_TRUE(form.invalidSample());
}

TEST_F(HpvForm, AnotherTestOfHersThisYearIsOfferedAndHerIdentityCopied) {
    storedTest("H-OLD", "2024-02-01", "N", "กมลา");
    // Moving the old test to unit 99999 shows that the same-year check looks across every unit.
    SqlQuery(t.db(), "UPDATE hpv_tran SET HOSPITAL_CODE = '99999'").exec();  // any unit counts

    form.add();
    form.setText("ID_NO", kId);
    // The answer is queued before leaveIdNo asks its question. Answer 1 loads H-OLD in Browse with
    // no field to focus.
    ui.answer(1);  // show it
    EXPECT_EQ(form.leaveIdNo(), HpvTestFormLogic::Focus::None);
    EXPECT_EQ(ui.last().text,
              QStringLiteral("เลขประจำตัวประชาชน %1 เคยตรวจ HPV ในปีนี้แล้ว  ต้องการให้แสดงข้อมูลเดิมหรือไม่")
                  .arg(kId));
    EXPECT_EQ(form.state(), HpvTestFormLogic::State::Browse);
    EXPECT_EQ(form.text("TR_NO"), "H-OLD");

    form.add();
    form.setText("ID_NO", kId);
    // Answer 2 keeps the new entry. The names come from H-OLD, and the age 47 is 2567 minus a
    // birth year of 2520.
    ui.answer(2);  // do not show it: a new test, her names copied
    form.leaveIdNo();
    EXPECT_EQ(form.state(), HpvTestFormLogic::State::Insert);
    EXPECT_EQ(form.text("FIRST_NAME"), "กมลา");
    EXPECT_EQ(form.text("AGE"), "47");

    // The register's names come before an earlier test's.
    insertRow(t.db(), "pop_tran",
              {{"POP_NO", "P1"}, {"ID_NO", kId}, {"FIRST_NAME", "กมลาวดี"}, {"BIRTH_YEAR", "2520"}});
    // The open insert is dropped so the next add starts over and meets the register row.
    form.cancelEntry();
    form.add();
    form.setText("ID_NO", kId);
    ui.answer(2);
    form.leaveIdNo();
    // The register row wins over the earlier test, and its POP_NO is copied as well.
    EXPECT_EQ(form.text("FIRST_NAME"), "กมลาวดี");
    EXPECT_EQ(form.text("POP_NO"), "P1");
}

TEST_F(HpvForm, DeleteRefusesAnExportedOrTriagedTestAndMovesALaterOnesStep) {
    storedTest("H1", "2023-06-01", "PHR");
    storedTest("H2", "2024-05-01", "PHR");
    // H1 and H2 are eleven months apart and both PHR, which is inside the 18-month window, so H2
    // goes straight to colposcopy.
    hpv::HpvSteps::refreshWoman(t.db(), kId);
    EXPECT_EQ(stored("NEXT_STEP", "H2"), "COL") << "positive again within 18 months";

    SqlQuery(t.db(), "UPDATE hpv_tran SET EXPORT_DATE = '2023-07-01' WHERE TR_NO = 'H1'").exec();
    form.load("H1");
    EXPECT_FALSE(form.remove());
    EXPECT_EQ(ui.last().text, "ไม่สามารถลบได้เนื่องจากมีการ Export ข้อมูลออกไปแล้ว  โปรดตรวจสอบ");
    SqlQuery(t.db(), "UPDATE hpv_tran SET EXPORT_DATE = NULL").exec();
    // A triage row that points at H1 by HPV_TR_NO is enough to block the delete.
    insertRow(t.db(), "via_tran", {{"TR_NO", "V1"}, {"HPV_TR_NO", "H1"}});
    form.load("H1");
    EXPECT_FALSE(form.remove());
    EXPECT_EQ(ui.last().text,
              "ไม่สามารถลบได้ เนื่องจากมีการตรวจคัดแยก (Pap smear หรือ VIA) ที่อ้างถึงการตรวจ HPV นี้");
    SqlQuery(t.db(), "DELETE FROM via_tran").exec();

    form.load("H1");
    // With nothing blocking it, the first remove only asks for confirmation and deletes nothing;
    // answer 1, queued next, confirms it.
    EXPECT_FALSE(form.remove()) << "declined";
    EXPECT_EQ(ui.last().text,
              "ลบข้อมูลการตรวจ HPV DNA ของผู้รับบริการชื่อ สมศรี ตรวจก่อน โปรดยืนยันการลบข้อมูลนี้");
    ui.answer(1);
    ASSERT_TRUE(form.remove());
    EXPECT_EQ(countRows(t.db(), "SELECT count(*) FROM hpv_tran"), 1);
    // Once H1 is gone, H2's step is recomputed as a first PHR, which means triage.
    EXPECT_EQ(stored("NEXT_STEP", "H2"), "TRI") << "no earlier PHR any more";
}

TEST_F(HpvForm, AnotherUnitsTestIsReadOnlyUnlessThisSiteIsItsLaboratory) {
    storedTest("H-LAB", "2024-06-01", "");
    // Neither the unit nor the laboratory is this site, so both edit and remove are refused.
    SqlQuery(t.db(), "UPDATE hpv_tran SET HOSPITAL_CODE = '99999', LAB_CODE = '55555'").exec();
    form.load("H-LAB");
    EXPECT_FALSE(form.edit());
    EXPECT_EQ(ui.last().text, "ไม่สามารถแก้ไขได้.");
    EXPECT_FALSE(form.remove());
    SqlQuery(t.db(), "UPDATE hpv_tran SET LAB_CODE = '12345'").exec();
    form.load("H-LAB");
    ASSERT_TRUE(form.edit());
    // As the laboratory, this site may type only the laboratory part.
    EXPECT_FALSE(form.collectionPartEnabled());
    EXPECT_TRUE(form.laboratoryPartEnabled());
    // All three channels negative gives the result N.
    for (const char* c : {"HPV16", "HPV18", "HPV_OTHER"})
        form.setText(c, "N");
    ASSERT_TRUE(form.setDateText("REPORT_DATE", "14/06/2567"));
    ASSERT_TRUE(form.saveEntry()) << ui.texts().join(" | ").toStdString();
    EXPECT_EQ(stored("RESULT", "H-LAB"), "N");
    // The next due date is five years after the 2024-06-01 collection.
    EXPECT_EQ(stored("NEXT_DUE", "H-LAB"), "2029-06-01") << "the site's five years";
}

}  // namespace
