/*
 * Registers the result search dialog. When the arguments ask for a search, it is run before the
 * dialog shows, and the TR_NO of the chosen row becomes the answer.
 */
#include "CytologySearchScreens.h"

#include "ResultSearchDialog.h"
#include "cytology/Screens.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"

namespace velmora {

void registerCytologySearchScreens() {
    using Search = screens::ResultSearchDialog;
    ScreenRegistry::add<Search>(
        [](const ScreenContext& c, const Search::Args& args) -> std::optional<Search::Answer> {
            ResultSearchDialog dialog(c.dm, c.ui, c.parent);
            if (args.search)
                dialog.prepare(args.trNo, args.firstName);
            const std::optional<QVariantMap> row = dialog.execForOpener();
            // An empty result from the dialog means no answer, which is not the same as an answer
            // with an empty number.
            if (!row)
                return std::nullopt;
            return Search::Answer{row->value(db::pap_tran::TR_NO).toString()};
        });
}

}  // namespace velmora
