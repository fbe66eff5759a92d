// Screens that other screens open, each through its contract: a small struct in the logic layer
// (namespace velmora::screens) that gives the name the screen is registered under, what it is
// opened with and what it answers on OK, and translates both to and from the map that
// Interaction::openScreen and the ScreenRegistry carry underneath:
//
//   struct AreaPicker {
//       static constexpr char name[] = "AreaPicker";
//       struct Args { std::optional<QString> code; };         // may be empty: struct Args {};
//       struct Answer { QString areaCode, changwat, ...; };    // may be empty: struct Answer {};
//       static QVariantMap toMap(const Args&);                // these four only for a
//       static Args argsOf(const QVariantMap&);               // non-empty Args or Answer
//       static QVariantMap toMap(const Answer&);
//       static Answer answerOf(const QVariantMap&);
//   };
//
// An opener calls openScreen<screens::AreaPicker>(ui, args) and gets the answer, or nothing on
// Cancel; the widget library registers ScreenRegistry::add<screens::AreaPicker>(factory). Whether
// the screen answered OK or Cancel is kept in the map by ScreenReply alone. A contract that several
// screens share, each registered under a name data gives it (the import's verification screen of
// each verified exchange kind), has no `name`: its screens are opened and registered by theirs.
#pragma once

#include "Interaction.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <type_traits>

namespace velmora {

// OK with the answer's fields, or Cancel: a closed search, a screen not registered, a question
// a test did not script.
struct ScreenReply {
    static QVariantMap ok(QVariantMap fields = {});
    static QVariantMap cancel();
    static bool isOk(const QVariantMap& reply);
};

template <class Screen>
QString screenName() {
    return QString::fromLatin1(Screen::name);
}

template <class Screen>
QVariantMap argsMap(const typename Screen::Args& args) {
    if constexpr (std::is_empty_v<typename Screen::Args>)
        return {};
    else
        return Screen::toMap(args);
}

template <class Screen>
typename Screen::Args argsFrom(const QVariantMap& map) {
    if constexpr (std::is_empty_v<typename Screen::Args>)
        return {};
    else
        return Screen::argsOf(map);
}

// The reply of an OK with `answer`.
template <class Screen>
QVariantMap answerMap(const typename Screen::Answer& answer) {
    if constexpr (std::is_empty_v<typename Screen::Answer>)
        return ScreenReply::ok();
    else
        return ScreenReply::ok(Screen::toMap(answer));
}

// The answer of a reply; nothing when it is Cancel.
template <class Screen>
std::optional<typename Screen::Answer> answerFrom(const QVariantMap& reply) {
    if (!ScreenReply::isOk(reply))
        return std::nullopt;
    if constexpr (std::is_empty_v<typename Screen::Answer>)
        return typename Screen::Answer{};
    else
        return Screen::answerOf(reply);
}

// Opens the screen registered as `name` under the contract `Screen` modally with `args`; its
// answer on OK, nothing on Cancel.
template <class Screen>
std::optional<typename Screen::Answer> openScreenNamed(Interaction& ui, const QString& name,
                                                       const typename Screen::Args& args = {}) {
    return answerFrom<Screen>(ui.openScreen(name, argsMap<Screen>(args)));
}

// Opens `Screen` modally with `args`; its answer on OK, nothing on Cancel.
template <class Screen>
std::optional<typename Screen::Answer> openScreen(Interaction& ui,
                                                  const typename Screen::Args& args = {}) {
    return openScreenNamed<Screen>(ui, screenName<Screen>(), args);
}

// A screen with its arguments, to be opened later: what a menu's button opens.
struct ScreenLink {
    QString name;  // its registered name; empty for a button that opens no screen
    std::function<void(Interaction&)> open;
};

template <class Screen>
ScreenLink screenLink(const typename Screen::Args& args = {}) {
    return {screenName<Screen>(), [args](Interaction& ui) { openScreen<Screen>(ui, args); }};
}

}  // namespace velmora
