/*
 * Registers the export window under its screen type: the screen ignores its arguments, shows
 * ExportForm modally, fitted to the screen, and answers with an empty Answer however the window
 * was closed.
 */
#include "ExportScreens.h"

#include "ExportForm.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Screens.h"

namespace velmora {

void registerExportScreens() {
    ScreenRegistry::add<screens::ExportForm>([](const ScreenContext& c, const auto&) {
        exchange::ExportForm form(c.dm, c.ui, c.parent);
        fitToScreen(&form);
        form.exec();
        return screens::ExportForm::Answer{};
    });
}

}  // namespace velmora
