#include "CytologyPrintoutScreens.h"

#include "cytology/CytologyPrintouts.h"
#include "platform/Interaction.h"
#include "platform/ui/ReportPreview.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/DataModule.h"

namespace velmora {

namespace {
PrintHeader headerOf(const QVariantMap& args) {
    return args.value(QStringLiteral("header")).toInt() == 1 ? PrintHeader::Facility
                                                             : PrintHeader::Programme;
}

const QVariantMap kShown{{QStringLiteral("result"), 1}};
}  // namespace

void registerPrintoutScreens() {
    ScreenRegistry::add(
        QStringLiteral("PrintBlankRequestForm"), [](const ScreenContext& c, const QVariantMap&) {
            const QVariantMap choice = c.ui.openScreen(QStringLiteral("PrintChoiceDialog"), {});
            if (choice.value(QStringLiteral("result")).toInt() != 1)
                return QVariantMap{{QStringLiteral("result"), 2}};
            ReportPreview::show(
                RequestFormPrintout::blank(headerOf(choice), c.dm.site().titleAndName()), c.ui,
                c.parent);
            return kShown;
        });
    ScreenRegistry::add(QStringLiteral("PrintRequestForm"), [](const ScreenContext& c,
                                                               const QVariantMap& args) {
        const QString trNo = args.value(QStringLiteral("tr_no")).toString();
        ReportPreview::show(
            trNo.isEmpty() ? RequestFormPrintout::blank(headerOf(args), c.dm.site().titleAndName())
                           : RequestFormPrintout::filled(c.dm, trNo, headerOf(args)),
            c.ui, c.parent);
        return kShown;
    });
    ScreenRegistry::add(
        QStringLiteral("PrintCytologyReport"), [](const ScreenContext& c, const QVariantMap& args) {
            ReportPreview::show(
                CytologyReportPrintout::build(c.dm, args.value(QStringLiteral("tr_no")).toString(),
                                              headerOf(args)),
                c.ui, c.parent);
            return kShown;
        });
}

}  // namespace velmora
