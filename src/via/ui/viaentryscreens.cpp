/*
 * Registers the string-named screen Tfrvia, which opens the VIA form fitted to the screen.
 */
#include "viaentryscreens.h"

#include "ViaForm.h"
#include "core/ui/fittoscreen.h"
#include "core/ui/screenregistry.h"

namespace velmora {

void registerViaEntryScreens() {
    ScreenRegistry::add(QStringLiteral("Tfrvia"), [](const ScreenContext& c, const QVariantMap&) {
        ViaForm form(c.dm, c.ui, c.parent);
        fitToScreen(&form);
        form.exec();
        // Result 1 is returned however the form closed.
        return QVariantMap{{QStringLiteral("result"), 1}};
    });
}

}  // namespace velmora
