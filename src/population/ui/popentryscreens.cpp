#include "popentryscreens.h"

#include "TFRPOP.h"
#include "core/ui/fittoscreen.h"
#include "core/ui/screenregistry.h"

namespace velmora {

void registerPopulationEntryScreens() {
    ScreenRegistry::add(QStringLiteral("TFRPOP"), [](const ScreenContext& c, const QVariantMap&) {
        TFRPOP form(c.dm, c.ui, c.parent);
        fitToScreen(&form);
        form.exec();
        return QVariantMap{{QStringLiteral("result"), 1}};
    });
}

}  // namespace velmora
