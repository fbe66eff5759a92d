/*
 * Registers two named screens, Tfrshowpap and Tfrhistory. Each builds its dialog from the screen
 * context, opens it with values taken from the argument map ("tr_no" and "mode" for the first,
 * "id_no" for the second), runs it modally and returns result 1.
 */
#include "requestviewscreens.h"

#include "Tfrhistory.h"
#include "Tfrshowpap.h"
#include "core/ui/screenregistry.h"

namespace velmora {

void registerRequestViewScreens() {
    ScreenRegistry::add(
        QStringLiteral("Tfrshowpap"), [](const ScreenContext& c, const QVariantMap& args) {
            Tfrshowpap dialog(c.dm, c.ui, c.parent);
            dialog.open_request(
                args.value(QStringLiteral("tr_no")).toString(),
                TfrshowpapLogic::modeFromName(args.value(QStringLiteral("mode")).toString()));
            dialog.exec();
            // The dialog's exec result is not used, so the caller gets result 1 however the dialog
            // ends.
            return QVariantMap{{QStringLiteral("result"), 1}};
        });
    ScreenRegistry::add(QStringLiteral("Tfrhistory"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            Tfrhistory dialog(c.dm, c.ui, c.parent);
                            dialog.open_history(args.value(QStringLiteral("id_no")).toString());
                            dialog.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
}

}  // namespace velmora
