#include "RequestViewScreens.h"

#include "ClientHistoryDialog.h"
#include "RequestViewDialog.h"
#include "platform/ui/ScreenRegistry.h"

namespace velmora {

void registerRequestViewScreens() {
    ScreenRegistry::add(QStringLiteral("RequestViewDialog"), [](const ScreenContext& c,
                                                                const QVariantMap& args) {
        RequestViewDialog dialog(c.dm, c.ui, c.parent);
        dialog.openRequest(
            args.value(QStringLiteral("tr_no")).toString(),
            RequestViewDialogLogic::modeFromName(args.value(QStringLiteral("mode")).toString()));
        dialog.exec();
        return QVariantMap{{QStringLiteral("result"), 1}};
    });
    ScreenRegistry::add(QStringLiteral("ClientHistoryDialog"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            ClientHistoryDialog dialog(c.dm, c.ui, c.parent);
                            dialog.openHistory(args.value(QStringLiteral("id_no")).toString());
                            dialog.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
}

}  // namespace velmora
