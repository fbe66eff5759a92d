// Screens that other screens open by their contract (platform/ScreenContract.h): each
// subsystem's widget library registers a factory; the application's Interaction opens them
// modally.
#pragma once

#include "platform/ScreenContract.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QWidget;

namespace velmora {

class DataModule;
class Interaction;

struct ScreenContext {
    QWidget* parent;
    DataModule& dm;
    Interaction& ui;
};

class ScreenRegistry {
public:
    // Shows the screen modally with its arguments; its answer on OK, nothing on Cancel.
    template <class Screen>
    using Factory = std::function<std::optional<typename Screen::Answer>(
        const ScreenContext&, const typename Screen::Args&)>;

    template <class Screen>
    static void add(Factory<Screen> factory) {
        add<Screen>(screenName<Screen>(), std::move(factory));
    }
    // A screen of a contract that several screens share, under its own name.
    template <class Screen>
    static void add(const QString& name, Factory<Screen> factory) {
        addReplying(
            name, [factory = std::move(factory)](const ScreenContext& c, const QVariantMap& args) {
                const auto answer = factory(c, argsFrom<Screen>(args));
                return answer ? answerMap<Screen>(*answer) : ScreenReply::cancel();
            });
    }

    // Opens a registered screen as Interaction::openScreen passes it on; an unknown name
    // answers Cancel.
    static QVariantMap open(const QString& name, const ScreenContext& context,
                            const QVariantMap& args);
    template <class Screen>
    static std::optional<typename Screen::Answer> open(const ScreenContext& context,
                                                       const typename Screen::Args& args = {}) {
        return answerFrom<Screen>(open(screenName<Screen>(), context, argsMap<Screen>(args)));
    }

    static bool contains(const QString& name);
    static QStringList names();  // in alphabetical order
    // A button that opens `name` is enabled only when that screen exists; otherwise its
    // tooltip says the screen is not ready. `allowed` is the caller's own condition.
    static void enableFor(QWidget* button, const QString& name, bool allowed = true);

private:
    using Replying = std::function<QVariantMap(const ScreenContext&, const QVariantMap& args)>;
    static void addReplying(const QString& name, Replying factory);
};

}  // namespace velmora
