/*
 * Registers the export window under the name TFrexport. The screen ignores its arguments, shows
 * ExportForm modally, fitted to the screen, and answers with result 1 however the window was
 * closed.
 */
#include "exportscreens.h"

#include "ExportForm.h"
#include "core/ui/fittoscreen.h"
#include "core/ui/screenregistry.h"

namespace velmora {

void registerExportScreens() {
    ScreenRegistry::add(QStringLiteral("TFrexport"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            exchange::ExportForm form(c.dm, c.ui, c.parent);
                            fitToScreen(&form);
                            form.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
}

}  // namespace velmora
