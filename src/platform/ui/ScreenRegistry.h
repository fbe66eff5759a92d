// Screens that other screens open by name ("AreaPicker", "PopulationSearchDialog", ...): each
// subsystem's widget library registers a factory; the application's Interaction opens them modally.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace velmora {

class DataModule;
class Interaction;

struct ScreenContext {
    QWidget* parent;
    DataModule& dm;
    Interaction& ui;
};

// Shows the screen modally with `args` and returns what was chosen; the key "result" holds the
// modal result (1 OK, 2 Cancel).
using ScreenFactory = std::function<QVariantMap(const ScreenContext&, const QVariantMap& args)>;

class ScreenRegistry {
public:
    static void add(const QString& name, ScreenFactory factory);
    static bool contains(const QString& name);
    static QStringList names();  // in alphabetical order
    // Opens a registered screen; an unknown name answers Cancel.
    static QVariantMap open(const QString& name, const ScreenContext& context,
                            const QVariantMap& args);
    // A button that opens `name` is enabled only when that screen exists; otherwise its
    // tooltip says the screen is not ready. `allowed` is the caller's own condition.
    static void enableFor(QWidget* button, const QString& name, bool allowed = true);
};

}  // namespace velmora
