/*
 * Registers the file import screen and one verification screen for each exchange kind whose import
 * definition carries a verification. The import screen runs ImportFileLogic to its end and answers
 * with nothing. Each verification screen is registered under the screen name its verification
 * gives, and all of them share verify(). verify() shows ImportVerifyDialog and turns the chosen
 * button into an ImportMode, or into no answer.
 */
#include "ImportScreens.h"

#include "ImportVerifyDialog.h"
#include "exchange/ExchangeKinds.h"
#include "exchange/ImportFileLogic.h"
#include "exchange/Screens.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Screens.h"

#include <QApplication>

namespace velmora {

namespace {

std::optional<screens::ImportVerify::Answer> verify(const ScreenContext& c,
                                                    const screens::ImportVerify::Args& args) {
    using namespace exchange;
    // No answer when no records came with the request or the kind is not verified; the dialog
    // reads the kind's verification with value(), so it is only built past this check.
    if (!args.records || !exchangeKind(args.kind).import.verified())
        return std::nullopt;
    ImportVerifyDialog dialog(args.kind, args.counts, *args.records, c.parent);
    fitToScreen(&dialog);
    // Rejecting the dialog, with the cancel button or Esc, gives no answer, the same as a
    // cancelled import.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // These strings are the choices the dialog's two import buttons store; any other choice gives
    // no answer.
    if (dialog.choice() == QLatin1String("All"))
        return screens::ImportVerify::Answer{ImportMode::All};
    if (dialog.choice() == QLatin1String("New"))
        return screens::ImportVerify::Answer{ImportMode::New};
    return std::nullopt;
}

}  // namespace

void registerImportScreens() {
    ScreenRegistry::add<screens::ImportFile>([](const ScreenContext& c, const auto&) {
        exchange::ImportFileLogic(c.dm, c.ui).run();
        return screens::ImportFile::Answer{};
    });
    // Each verified kind's screen, by the name its definition gives it.
    for (const exchange::ExchangeKindDefinition& kind : exchange::exchangeKinds())
        if (kind.import.verification)
            ScreenRegistry::add<screens::ImportVerify>(kind.import.verification->screen, verify);
}

}  // namespace velmora
