/*
 * Registers the follow-up window as a screen: each call builds the form, fits it to the screen,
 * runs it modally and returns an empty answer.
 */
#include "FollowUpScreens.h"

#include "FollowUpForm.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Screens.h"

namespace velmora {

void registerFollowUpScreens() {
    ScreenRegistry::add<screens::FollowUpForm>([](const ScreenContext& c, const auto&) {
        FollowUpForm form(c.dm, c.ui, c.parent);
        fitToScreen(&form);
        form.exec();
        return screens::FollowUpForm::Answer{};
    });
}

}  // namespace velmora
