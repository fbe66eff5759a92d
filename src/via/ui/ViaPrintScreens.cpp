#include "ViaPrintScreens.h"

#include "platform/ui/ReportPreview.h"
#include "platform/ui/ScreenRegistry.h"
#include "via/ViaFormPrintout.h"

namespace velmora {

void registerViaPrintScreens() {
    ScreenRegistry::add(
        QStringLiteral("PrintViaForm"), [](const ScreenContext& c, const QVariantMap& args) {
            ReportPreview::show(
                ViaFormPrintout::build(c.dm, args.value(QStringLiteral("tr_no")).toString()), c.ui,
                c.parent);
            return QVariantMap{{QStringLiteral("result"), 1}};
        });
}

}  // namespace velmora
