/*
 * Tests guarded, which runs a step and turns a ConversionError or DbError into an error box shown
 * through the interaction. A step returning nothing gives true or false; a step with a result
 * gives an optional that is empty on failure. Exceptions of other types propagate and show
 * nothing.
 */
#include "platform/Guarded.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace velmora;
using velmora::test::ScriptedInteraction;

TEST(Guarded, ProgramErrorsReachTheErrorBoxAndStopTheStep) {
    ScriptedInteraction ui;
    bool after = false;
    // The throw must end the step, so after stays false.
    EXPECT_FALSE(guarded(ui, [&] {
        throw ConversionError(QStringLiteral("ไม่ใช่ตัวเลข"));
        after = true;
    }));
    EXPECT_FALSE(after);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_EQ(ui.last().text, QStringLiteral("ไม่ใช่ตัวเลข"));

    // With an int result, a failure gives an empty optional instead of false.
    const std::optional<int> failed =
        guarded(ui, []() -> int { throw DbError(QStringLiteral("db")); });
    EXPECT_FALSE(failed.has_value());
    EXPECT_EQ(ui.last().text, "db");
}

TEST(Guarded, ASuccessfulStepShowsNothingAndGivesItsResult) {
    ScriptedInteraction ui;
    int runs = 0;
    EXPECT_TRUE(guarded(ui, [&] { ++runs; }));
    // A result that is itself false or empty is still a success.
    EXPECT_EQ(guarded(ui,
                      [&] {
                          ++runs;
                          return false;
                      }),
              std::optional<bool>(false));
    // An empty QString is wrapped as a value, not mistaken for failure.
    EXPECT_EQ(guarded(ui, [] { return QString(); }), std::optional<QString>(QString()));
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST(Guarded, OtherExceptionsAreNotSwallowed) {
    ScriptedInteraction ui;
    // A std::logic_error passes through guarded untouched, and no box is shown.
    EXPECT_THROW(guarded(ui, [] { throw std::logic_error("bug"); }), std::logic_error);
    EXPECT_TRUE(ui.shown.isEmpty());
}
