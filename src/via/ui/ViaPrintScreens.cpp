/*
 * Registers the screens::PrintViaForm handler, which builds the printout of the screening numbered
 * trNo and shows it in a print preview.
 */
#include "ViaPrintScreens.h"

#include "platform/ui/ReportPreview.h"
#include "platform/ui/ScreenRegistry.h"
#include "via/Screens.h"
#include "via/ViaFormPrintout.h"

namespace velmora {

void registerViaPrintScreens() {
    ScreenRegistry::add<screens::PrintViaForm>(
        [](const ScreenContext& c, const screens::PrintViaForm::Args& args) {
            ReportPreview::show(ViaFormPrintout::build(c.dm, args.trNo), c.ui, c.parent);
            // The answer is empty, whatever the preview did.
            return screens::PrintViaForm::Answer{};
        });
}

}  // namespace velmora
