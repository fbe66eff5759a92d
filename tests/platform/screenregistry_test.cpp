// A screen registered by its contract: what the opener gives reaches the factory typed, and the
// factory's answer, or its Cancel, comes back to the opener typed.
#include "platform/ui/ScreenRegistry.h"
#include "platform/ScreenContract.h"
#include "scriptedinteraction.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::ScriptedInteraction;

namespace {

// A screen that answers the text it was given, upper-cased, and cancels on an empty one.
struct EchoScreen {
    static constexpr char name[] = "EchoScreen";
    struct Args {
        QString text;
    };
    struct Answer {
        QString text;
    };
    static QVariantMap toMap(const Args& args) { return {{QStringLiteral("in"), args.text}}; }
    static Args argsOf(const QVariantMap& map) {
        return {map.value(QStringLiteral("in")).toString()};
    }
    static QVariantMap toMap(const Answer& answer) {
        return {{QStringLiteral("out"), answer.text}};
    }
    static Answer answerOf(const QVariantMap& map) {
        return {map.value(QStringLiteral("out")).toString()};
    }
};

}  // namespace

TEST(ScreenRegistry, OpensAScreenByItsContract) {
    ScreenRegistry::add<EchoScreen>(
        [](const ScreenContext&,
           const EchoScreen::Args& args) -> std::optional<EchoScreen::Answer> {
            if (args.text.isEmpty())
                return std::nullopt;
            return EchoScreen::Answer{args.text.toUpper()};
        });
    EXPECT_TRUE(ScreenRegistry::contains("EchoScreen"));
    test::TestDb t;
    ScriptedInteraction ui;
    const ScreenContext context{nullptr, t.dm(), ui};

    const auto answer = ScreenRegistry::open<EchoScreen>(context, {"abc"});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->text, "ABC");
    EXPECT_FALSE(ScreenRegistry::open<EchoScreen>(context, {""}));

    // A screen nobody registered answers Cancel, as does an unscripted test.
    EXPECT_FALSE(ScreenReply::isOk(ScreenRegistry::open("NoSuchScreen", context, {})));
    EXPECT_FALSE(openScreen<EchoScreen>(ui, {"abc"}));
    EXPECT_EQ(test::openedWith<EchoScreen>(ui.last()).text, "abc");
}
