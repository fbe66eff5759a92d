#include "ViaSearchScreens.h"

#include "ViaSearchDialog.h"
#include "platform/ui/ScreenRegistry.h"

namespace velmora {

void registerViaSearchScreens() {
    ScreenRegistry::add(QStringLiteral("ViaSearchDialog"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            ViaSearchDialog dialog(c.dm, c.ui, c.parent);
                            return dialog.execForOpener();
                        });
}

}  // namespace velmora
