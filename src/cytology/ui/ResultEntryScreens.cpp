/*
 * Registers the result form. Its constructor opens it in laboratory mode, and it switches to
 * self-read for one request when asked. It is then shown modally, and only an accepted dialog
 * gives an answer.
 */
#include "ResultEntryScreens.h"

#include "ResultForm.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"
#include "records/Screens.h"

namespace velmora {

void registerResultEntryScreens() {
    using Entry = screens::ResultForm;
    ScreenRegistry::add<Entry>(
        [](const ScreenContext& c, const Entry::Args& args) -> std::optional<Entry::Answer> {
            ResultForm form(c.dm, c.ui, c.parent);
            if (args.mode == Entry::Mode::SelfRead)
                form.logic().openSelfRead(args.trNo, args.readingUnitNo);
            // Repaints after openSelfRead so that the widgets show the request that was just
            // loaded.
            form.refresh();
            // The mode is read back from the logic after openSelfRead. Cyto No takes the focus
            // only in self-read mode.
            if (form.logic().mode() == ResultFormLogic::Mode::SelfRead)
                form.field(db::pap_lab::CYTO_NO)->setFocus();
            fitToScreen(&form);
            if (form.exec() != QDialog::Accepted)
                return std::nullopt;
            return Entry::Answer{};
        });
}

}  // namespace velmora
