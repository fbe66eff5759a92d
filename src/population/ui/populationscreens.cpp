#include "populationscreens.h"

#include "TFrinqname.h"
#include "TFrinqpop.h"
#include "core/ui/screenregistry.h"

namespace velmora {

void registerPopulationSearchScreens() {
    ScreenRegistry::add(QStringLiteral("TFrinqpop"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            TFrinqpop dialog(c.dm, c.ui, c.parent);
                            return dialog.execForOpener();
                        });
    ScreenRegistry::add(
        QStringLiteral("TFrinqname"), [](const ScreenContext& c, const QVariantMap& args) {
            TFrinqname dialog(c.dm, c.ui, c.parent);
            if (args.contains(QStringLiteral("caption")))
                dialog.setCaption(args.value(QStringLiteral("caption")).toString());
            if (args.contains(QStringLiteral("FIRST_NAME")))
                dialog.searchFor(args.value(QStringLiteral("FIRST_NAME")).toString());
            return dialog.execForOpener();
        });
}

}  // namespace velmora
