/*
 * Checks how the request form hands a saved request on to other screens. When nothing is loaded,
 * each action shows only a refusal message. After a save, it opens the target screen with the
 * request's TR_NO or ID. Self-read first asks for the reading unit's number, and is refused once a
 * result row exists.
 */
#include "requestentry_fixture.h"

#include <gtest/gtest.h>

namespace velmora::test {

TEST_F(RequestEntryTest, ViewResultAndHistoryOpenTheirScreens) {
    // SetUp leaves no request loaded, so history() only shows a red notice and opens no screen.
    logic.history();
    EXPECT_EQ(ui.last().caption, QStringLiteral("แสดงประวัติการมารับบริการ"));
    EXPECT_EQ(ui.last().text, QStringLiteral("โปรดเลือกผู้มารับบริการ  "));
    EXPECT_EQ(ui.last().tone, MessageTone::Red);

    addValid();
    ASSERT_TRUE(logic.saveEntry());
    const QString trNo = logic.text("TR_NO");
    // viewResult() opens RequestViewDialog for the saved TR_NO in ResultOnly mode.
    logic.viewResult();
    const screens::RequestViewDialog::Args viewed =
        openedWith<screens::RequestViewDialog>(ui.last());
    EXPECT_EQ(viewed.trNo, trNo);
    EXPECT_EQ(viewed.mode, screens::RequestViewDialog::Mode::ResultOnly);
    logic.history();
    // The history screen receives the ID that fillValid put into the saved request.
    EXPECT_EQ(openedWith<screens::ClientHistoryDialog>(ui.last()).idNo, kValidId);
}

// "บันทึกอ่านเซลล์เอง": refused without a request or with a result, asked for the reading unit's
// number, then the result form opens in self-read mode.
TEST_F(RequestEntryTest, SelfReadHandsARequestWithoutResultToTheResultForm) {
    const QString caption = "บันทึกการอ่านผลเซลล์เอง";
    // With no request loaded, selfRead() refuses under the caption above.
    EXPECT_FALSE(logic.selfRead());
    EXPECT_EQ(ui.last().caption, caption);
    EXPECT_EQ(ui.last().text, "โปรดเลือกข้อมูลพื้นฐานการตรวจ Pap smear ที่ต้องการบันทึกการอ่านผลเซลล์เอง ");

    addValid();
    ASSERT_TRUE(logic.saveEntry());
    const QString trNo = logic.text("TR_NO");
    ui.answer(QStringLiteral("   "));  // a blank number asks nothing more
    // A blank answer ends the call with false and opens no screen. The input's caption ends with
    // the woman's full name.
    EXPECT_FALSE(logic.selfRead());
    EXPECT_EQ(ui.last().kind, "input");
    EXPECT_EQ(ui.last().caption, "บันทึกการอ่านผลเซลล์เองของ" + logic.fullName());
    // The typed number is passed to ResultForm exactly as entered, along with the saved TR_NO and
    // SelfRead mode.
    ui.answer(QStringLiteral("C/2567-12"));
    ASSERT_TRUE(logic.selfRead());
    const screens::ResultForm::Args selfRead = openedWith<screens::ResultForm>(ui.last());
    EXPECT_EQ(selfRead.mode, screens::ResultForm::Mode::SelfRead);
    EXPECT_EQ(selfRead.trNo, trNo);
    EXPECT_EQ(selfRead.readingUnitNo, "C/2567-12");

    // A result row, even without a report date, refuses it.
    SqlQuery(db.db(), "INSERT INTO pap_lab (TR_NO, TRAN_NO) VALUES (?, 'C-1')").bind(trNo).exec();
    // Once a pap_lab row exists for the request, self-read is refused. The refusal names the woman
    // through fullName().
    EXPECT_FALSE(logic.selfRead());
    EXPECT_EQ(ui.last().text, "ข้อมูลพื้นฐานการตรวจ Pap smear ของ" + logic.fullName() +
                                  " มีผลการอ่านเซลล์แล้ว โปรดตรวจสอบ ");
}

}  // namespace velmora::test
