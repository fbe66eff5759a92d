#include "PopulationSearchScreens.h"

#include "NameSearchDialog.h"
#include "PopulationSearchDialog.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"

namespace velmora {

namespace pop = db::pop_tran;

void registerPopulationSearchScreens() {
    ScreenRegistry::add(QStringLiteral("PopulationSearchDialog"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            PopulationSearchDialog dialog(c.dm, c.ui, c.parent);
                            return dialog.execForOpener();
                        });
    ScreenRegistry::add(QStringLiteral("NameSearchDialog"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            NameSearchDialog dialog(c.dm, c.ui, c.parent);
                            if (args.contains(QStringLiteral("caption")))
                                dialog.setCaption(args.value(QStringLiteral("caption")).toString());
                            if (args.contains(pop::FIRST_NAME))
                                dialog.searchFor(args.value(pop::FIRST_NAME).toString());
                            return dialog.execForOpener();
                        });
}

}  // namespace velmora
