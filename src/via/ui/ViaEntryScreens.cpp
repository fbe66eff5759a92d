/*
 * Registers the VIA form so each request opens a modal form fitted to the screen and answers with
 * an empty Answer once it closes.
 */
#include "ViaEntryScreens.h"

#include "ViaForm.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Screens.h"

namespace velmora {

void registerViaEntryScreens() {
    ScreenRegistry::add<screens::ViaForm>([](const ScreenContext& c, const auto&) {
        ViaForm form(c.dm, c.ui, c.parent);
        fitToScreen(&form);
        form.exec();
        return screens::ViaForm::Answer{};
    });
}

}  // namespace velmora
