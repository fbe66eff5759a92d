#include "requestentry_fixture.h"

#include <gtest/gtest.h>

namespace velmora::test {

TEST_F(RequestEntryTest, ViewResultAndHistoryOpenTheirScreens) {
    logic.history();
    EXPECT_EQ(ui.last().caption, QStringLiteral("แสดงประวัติการมารับบริการ"));
    EXPECT_EQ(ui.last().text, QStringLiteral("โปรดเลือกผู้มารับบริการ  "));
    EXPECT_EQ(ui.last().colour, "Red");

    addValid();
    ASSERT_TRUE(logic.post_tran());
    const QString trNo = logic.text("TR_NO");
    logic.view_result();
    EXPECT_EQ(ui.last().caption, "Tfrshowpap");
    EXPECT_EQ(ui.last().args.value("tr_no").toString(), trNo);
    EXPECT_EQ(ui.last().args.value("mode").toString(), "show_only_lab");
    logic.history();
    EXPECT_EQ(ui.last().caption, "Tfrhistory");
    EXPECT_EQ(ui.last().args.value("id_no").toString(), kValidId);
}

}  // namespace velmora::test
