#include "RequestEntryScreens.h"

#include "RequestForm.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"
#include "records/Screens.h"

namespace velmora {

// Registers how screens::RequestForm opens: a RequestForm is built, prepared for the requested
// mode, run modally and answered with its TR_NO text.
void registerRequestEntryScreens() {
    using Entry = screens::RequestForm;
    ScreenRegistry::add<Entry>(
        [](const ScreenContext& c, const Entry::Args& args) -> std::optional<Entry::Answer> {
            RequestForm form(c.dm, c.ui, c.parent);
            // In Edit mode the form is never shown and no answer is given when the logic cannot
            // open the record for editing.
            if (args.mode == Entry::Mode::Edit) {
                if (!form.logic().openForEdit())
                    return std::nullopt;
            } else if (args.mode == Entry::Mode::Manual) {
                form.logic().addManual(args.manualNo);
            } else if (args.mode == Entry::Mode::Hpv) {
                form.logic().addForHpvTriage(args.hpvTrNo);
            }
            form.refresh();
            fitToScreen(&form);
            form.exec();
            // The answer is built after exec returns, however the form was closed.
            return Entry::Answer{form.logic().text(db::pap_tran::TR_NO)};
        });
}

}  // namespace velmora
