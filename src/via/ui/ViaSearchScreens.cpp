/*
 * Registers the screens::ViaSearchDialog handler. It runs the search dialog and answers with the
 * chosen screening's TR_NO, or with no answer when nothing was chosen.
 */
#include "ViaSearchScreens.h"

#include "ViaSearchDialog.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"
#include "via/Screens.h"

namespace velmora {

void registerViaSearchScreens() {
    using Search = screens::ViaSearchDialog;
    ScreenRegistry::add<Search>(
        [](const ScreenContext& c, const Search::Args&) -> std::optional<Search::Answer> {
            ViaSearchDialog dialog(c.dm, c.ui, c.parent);
            const std::optional<QVariantMap> row = dialog.execForOpener();
            // An empty optional from the dialog means it closed without a row.
            if (!row)
                return std::nullopt;
            return Search::Answer{row->value(db::via_tran::TR_NO).toString()};
        });
}

}  // namespace velmora
