#include "CytologySearchScreens.h"

#include "ResultSearchDialog.h"
#include "platform/ui/ScreenRegistry.h"

namespace velmora {

void registerCytologySearchScreens() {
    ScreenRegistry::add(QStringLiteral("ResultSearchDialog"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            ResultSearchDialog dialog(c.dm, c.ui, c.parent);
                            if (args.value(QStringLiteral("search")).toBool())
                                dialog.prepare(args.value(QStringLiteral("TR_NO")).toString(),
                                               args.value(QStringLiteral("FIRST_NAME")).toString());
                            return dialog.execForOpener();
                        });
}

}  // namespace velmora
