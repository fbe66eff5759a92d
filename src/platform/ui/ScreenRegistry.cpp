/*
 * Keeps one process-wide table of screen factories, each taking a context and an argument map and
 * returning a reply map. open() runs the factory of a name or answers cancel for an unknown one,
 * names() returns the keys sorted, and enableFor ties a button's state to whether its name is
 * registered.
 */
#include "ScreenRegistry.h"

#include <QHash>
#include <QWidget>

namespace velmora {

namespace {
using Replying = std::function<QVariantMap(const ScreenContext&, const QVariantMap&)>;

// A function-local static is built on its first call, so an add made during static initialisation
// elsewhere still finds the table ready.
QHash<QString, Replying>& factories() {
    static QHash<QString, Replying> map;
    return map;
}
}  // namespace

void ScreenRegistry::addReplying(const QString& name, Replying factory) {
    // A second registration under the same name replaces the first.
    factories().insert(name, std::move(factory));
}

bool ScreenRegistry::contains(const QString& name) {
    return factories().contains(name);
}

QStringList ScreenRegistry::names() {
    QStringList list = factories().keys();
    list.sort();
    return list;
}

QVariantMap ScreenRegistry::open(const QString& name, const ScreenContext& context,
                                 const QVariantMap& args) {
    const auto it = factories().constFind(name);
    if (it == factories().constEnd())
        return ScreenReply::cancel();
    return (*it)(context, args);
}

void ScreenRegistry::enableFor(QWidget* button, const QString& name, bool allowed) {
    const bool built = contains(name);
    button->setEnabled(allowed && built);
    button->setToolTip(built ? QString() : QStringLiteral("หน้าจอนี้ยังไม่พร้อมใช้งานในรุ่นนี้"));
}

}  // namespace velmora
