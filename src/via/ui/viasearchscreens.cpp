/*
 * Registers the string-named TFrinqVIA screen, which runs that dialog and returns the map
 * execForOpener gives.
 */
#include "viasearchscreens.h"

#include "TFrinqVIA.h"
#include "core/ui/screenregistry.h"

namespace velmora {

void registerViaSearchScreens() {
    ScreenRegistry::add(QStringLiteral("TFrinqVIA"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            TFrinqVIA dialog(c.dm, c.ui, c.parent);
                            return dialog.execForOpener();
                        });
}

}  // namespace velmora
