/*
 * Registers the result search dialog under the screen name "TFrinqpaplab", and each call builds a
 * fresh modal dialog and returns its execForOpener result.
 */
#include "cytologysearchscreens.h"

#include "TFrinqpaplab.h"
#include "core/ui/screenregistry.h"

namespace velmora {

void registerCytologySearchScreens() {
    ScreenRegistry::add(QStringLiteral("TFrinqpaplab"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            TFrinqpaplab dialog(c.dm, c.ui, c.parent);
                            // Only a true "search" argument prepares and searches at once, and a
                            // missing TR_NO or FIRST_NAME becomes an empty string.
                            if (args.value(QStringLiteral("search")).toBool())
                                dialog.prepare(args.value(QStringLiteral("TR_NO")).toString(),
                                               args.value(QStringLiteral("FIRST_NAME")).toString());
                            return dialog.execForOpener();
                        });
}

}  // namespace velmora
