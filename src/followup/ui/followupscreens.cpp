/*
 * Registers the follow-up window under the screen name "Tfractivity": the handler ignores its
 * arguments, runs the form modally fitted to the screen, and always answers a map with result 1.
 */
#include "followupscreens.h"

#include "FollowUpForm.h"
#include "core/ui/fittoscreen.h"
#include "core/ui/screenregistry.h"

namespace velmora {

void registerFollowUpScreens() {
    ScreenRegistry::add(QStringLiteral("Tfractivity"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            FollowUpForm form(c.dm, c.ui, c.parent);
                            fitToScreen(&form);
                            form.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
}

}  // namespace velmora
