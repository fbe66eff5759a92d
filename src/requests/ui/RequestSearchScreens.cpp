/*
 * Registers two dialogs with the ScreenRegistry. Each is built on the stack for every call and
 * answers std::nullopt when it is dismissed.
 */
#include "RequestSearchScreens.h"

#include "PrintChoiceDialog.h"
#include "RequestSearchDialog.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"
#include "requests/Screens.h"

namespace velmora {

void registerRequestSearchScreens() {
    using Search = screens::RequestSearchDialog;
    ScreenRegistry::add<Search>(
        [](const ScreenContext& c, const Search::Args& args) -> std::optional<Search::Answer> {
            RequestSearchDialog dialog(c.dm, c.ui, c.parent);
            // Without args.search the dialog opens with the criteria its logic loaded, and no
            // search runs first.
            if (args.search)
                dialog.prepare(args.trNo, args.allDates);
            const std::optional<QVariantMap> row = dialog.execForOpener();
            if (!row)
                return std::nullopt;
            // Only the chosen row's TR_NO goes back to the opener.
            return Search::Answer{row->value(db::pap_tran::TR_NO).toString()};
        });
    using Choice = screens::PrintChoiceDialog;
    ScreenRegistry::add<Choice>(
        [](const ScreenContext& c, const Choice::Args& args) -> std::optional<Choice::Answer> {
            PrintChoiceDialog dialog(c.parent);
            // An empty caption keeps the dialog's own caption.
            if (!args.caption.isEmpty())
                dialog.setCaption(args.caption);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.logic().choice();
        });
}

}  // namespace velmora
