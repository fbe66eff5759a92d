/*
 * Registers the two hospital register screens. Each handler builds its window over the context's
 * data module, interaction and parent, runs it modally with exec, and returns an empty Answer
 * whatever the dialog result.
 */
#include "HospitalScreens.h"

#include "HospitalRegisterForm.h"
#include "LocalHospitalForm.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Screens.h"
#include "setup/Screens.h"

namespace velmora {

void registerHospitalRegisterScreens() {
    ScreenRegistry::add<screens::HospitalRegisterForm>([](const ScreenContext& c, const auto&) {
        HospitalRegisterForm screen(c.dm, c.ui, c.parent);
        screen.exec();
        return screens::HospitalRegisterForm::Answer{};
    });
    ScreenRegistry::add<screens::LocalHospitalForm>([](const ScreenContext& c, const auto&) {
        LocalHospitalForm screen(c.dm, c.ui, c.parent);
        screen.exec();
        return screens::LocalHospitalForm::Answer{};
    });
}

}  // namespace velmora
