// The number of abnormal results awaiting follow-up on the main menu's follow-up button, and
// the date arithmetic its condition stands on.
#include "app/MainMenuLogic.h"
#include "app/ui/MainMenu.h"
#include "frozenclock.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "records/SafetyNetCount.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kCaption = QStringLiteral("บันทึกรักษา/ส่งต่อ\n/ติดตามผู้ป่วย");

// A woman's smear and its result.
void result(TestDb& t, const char* trNo, const char* idNo, const char* reported, const char* cate) {
    insertRow(t.db(), "pap_tran",
              {{"TR_NO", trNo}, {"ID_NO", idNo}, {"OBTAIN_DATE", "2026-01-02"}});
    insertRow(t.db(), "pap_lab",
              {{"TRAN_NO", QStringLiteral("L-") + trNo},
               {"TR_NO", trNo},
               {"REPORT_DATE", reported},
               {"CATE", cate},
               {"ADEQUACY", "010"}});
}

TEST(SafetyNetCount, DaysAreAddedToIsoDatesOnEitherEngine) {
    TestDb t;
    const SqlDialect sql = SqlDialect::forDatabase(t.db());
    const struct {
        const char* date;
        int days;
        const char* after;
    } cases[] = {
        {"2024-02-28", 1, "2024-02-29"},          {"2023-02-28", 1, "2023-03-01"},
        {"2025-12-31 23:59:59", 1, "2026-01-01"}, {"2025-12-12", 91, "2026-03-13"},
        {"2025-12-12", 0, "2025-12-12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            scalar(t.db(), "SELECT " + sql.dateAfterDays("?", "?"), {c.date, c.days}).toString(),
            QString::fromLatin1(c.after))
            << c.date << " + " << c.days;
}

TEST(SafetyNetCount, MainMenuShowsTheNumberOnTheFollowUpButton) {
    TestDb t;
    t.setUpSite();
    FrozenClock clock(QDate(2026, 6, 30), QTime(8, 0));
    ScriptedInteraction ui;

    // The logic: counted on demand, the caption bare at 0.
    MainMenuLogic logic(t.dm());
    logic.countFollowUp();
    EXPECT_EQ(logic.followUpCount(), 0);
    const struct {
        qint64 count;
        QString caption;
    } captions[] = {{0, kCaption}, {12, kCaption + " (12)"}, {1234, kCaption + " (1,234)"}};
    for (const auto& c : captions)
        EXPECT_EQ(MainMenuLogic::countedCaption(kCaption, c.count), c.caption);
    EXPECT_TRUE(MainMenuLogic::followUpHint(0).isEmpty());
    EXPECT_EQ(MainMenuLogic::followUpHint(2),
              QStringLiteral("ผลผิดปกติที่ยังไม่ได้ติดตามภายใน 90 วัน 2 ราย"));

    MainMenu menu(t.dm(), ui);
    QPushButton* button = menu.button(MainMenuLogic::followUpButton());
    ASSERT_NE(button, nullptr);
    menu.show();
    EXPECT_EQ(button->text(), kCaption);
    // Its screen is not part of this program: the button keeps saying so.
    const QString notReady = button->toolTip();

    // Two abnormal results whose 90 days ran out, one still inside them, one normal.
    result(t, "R1", "3100000000010", "2026-03-31", "200");
    result(t, "R2", "3100000000020", "2026-01-15", "300");
    result(t, "R3", "3100000000030", "2026-04-01", "200");
    result(t, "R4", "3100000000040", "2026-01-15", "100");
    logic.countFollowUp();
    EXPECT_EQ(logic.followUpCount(), 2);

    // The number comes from a worker thread when it is ready.
    const auto shows = [button](const QString& text) {
        return QTest::qWaitFor([&] { return button->text() == text; }, 10000);
    };
    EXPECT_TRUE(logic.countFollowUpInBackground().result() == std::optional<qint64>(2));

    // Shown again: counted again.
    menu.hide();
    menu.show();
    EXPECT_TRUE(shows(kCaption + " (2)")) << button->text().toStdString();

    // A screen opened from the menu recorded a referral; when it closes the number follows.
    insertRow(t.db(), "refer_tran",
              {{"TR_NO", "F1"}, {"ID_NO", "3100000000020"}, {"TR_DATE", "2026-02-01"}});
    menu.button("reports")->setEnabled(true);
    menu.button("reports")->click();
    ASSERT_FALSE(ui.shown.isEmpty());
    EXPECT_EQ(ui.last().kind, QStringLiteral("screen"));
    EXPECT_TRUE(shows(kCaption + " (1)")) << button->text().toStdString();
    EXPECT_EQ(button->toolTip(), notReady);

    insertRow(t.db(), "pap_activity",
              {{"TR_NO", "T1"}, {"ID_NO", "3100000000010"}, {"TR_DATE", "2026-06-29"}});
    menu.button("reports")->click();
    EXPECT_TRUE(shows(kCaption)) << button->text().toStdString();
}

}  // namespace
