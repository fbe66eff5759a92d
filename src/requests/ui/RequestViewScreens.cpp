/*
 * Registers the request view and the client history. Each dialog is built on the stack, opened on
 * the given number and run modally, and returns an empty Answer.
 */
#include "RequestViewScreens.h"

#include "ClientHistoryDialog.h"
#include "RequestViewDialog.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Screens.h"

namespace velmora {

void registerRequestViewScreens() {
    ScreenRegistry::add<screens::RequestViewDialog>(
        [](const ScreenContext& c, const screens::RequestViewDialog::Args& args) {
            RequestViewDialog dialog(c.dm, c.ui, c.parent);
            dialog.openRequest(args.trNo, args.mode);
            // The exec result is ignored, so every way of closing gives the same answer.
            dialog.exec();
            return screens::RequestViewDialog::Answer{};
        });
    ScreenRegistry::add<screens::ClientHistoryDialog>(
        [](const ScreenContext& c, const screens::ClientHistoryDialog::Args& args) {
            ClientHistoryDialog dialog(c.dm, c.ui, c.parent);
            dialog.openHistory(args.idNo);
            dialog.exec();
            return screens::ClientHistoryDialog::Answer{};
        });
}

}  // namespace velmora
