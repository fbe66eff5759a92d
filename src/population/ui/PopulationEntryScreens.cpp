#include "PopulationEntryScreens.h"

#include "PopulationForm.h"
#include "PopulationLoadDialog.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"
#include "population/Screens.h"
#include "records/Screens.h"

namespace velmora {

void registerPopulationEntryScreens() {
    ScreenRegistry::add<screens::PopulationForm>([](const ScreenContext& c, const auto&) {
        PopulationForm form(c.dm, c.ui, c.parent);
        fitToScreen(&form);
        form.exec();
        return screens::PopulationForm::Answer{};
    });
    // The load of the area's women from the 43-file export, opened by the population form.
    ScreenRegistry::add<screens::PopulationLoadDialog>([](const ScreenContext& c, const auto&) {
        PopulationLoadDialog dialog(c.dm, c.ui, c.parent);
        dialog.exec();
        return screens::PopulationLoadDialog::Answer{};
    });
}

}  // namespace velmora
