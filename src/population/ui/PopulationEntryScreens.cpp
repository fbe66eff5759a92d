#include "PopulationEntryScreens.h"

#include "PopulationForm.h"
#include "PopulationLoadDialog.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"

namespace velmora {

void registerPopulationEntryScreens() {
    ScreenRegistry::add(QStringLiteral("PopulationForm"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            PopulationForm form(c.dm, c.ui, c.parent);
                            fitToScreen(&form);
                            form.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
    // The load of the area's women from the 43-file export, opened by the population form.
    ScreenRegistry::add(QStringLiteral("PopulationLoadDialog"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            PopulationLoadDialog dialog(c.dm, c.ui, c.parent);
                            dialog.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
}

}  // namespace velmora
