#include "ViaEntryScreens.h"

#include "ViaForm.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"

namespace velmora {

void registerViaEntryScreens() {
    ScreenRegistry::add(QStringLiteral("ViaForm"), [](const ScreenContext& c, const QVariantMap&) {
        ViaForm form(c.dm, c.ui, c.parent);
        fitToScreen(&form);
        form.exec();
        return QVariantMap{{QStringLiteral("result"), 1}};
    });
}

}  // namespace velmora
