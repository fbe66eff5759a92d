#include "FollowUpScreens.h"

#include "FollowUpForm.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"

namespace velmora {

void registerFollowUpScreens() {
    ScreenRegistry::add(QStringLiteral("FollowUpForm"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            FollowUpForm form(c.dm, c.ui, c.parent);
                            fitToScreen(&form);
                            form.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
}

}  // namespace velmora
