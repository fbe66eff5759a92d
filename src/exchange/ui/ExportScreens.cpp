#include "ExportScreens.h"

#include "ExportForm.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"

namespace velmora {

void registerExportScreens() {
    ScreenRegistry::add(QStringLiteral("ExportForm"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            exchange::ExportForm form(c.dm, c.ui, c.parent);
                            fitToScreen(&form);
                            form.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
}

}  // namespace velmora
