/*
 * Registers the three printed Pap smear forms with the screen registry. Each handler builds its
 * printout from the data module and shows it in the report preview under the opener's parent, then
 * returns an empty answer.
 */
#include "CytologyPrintoutScreens.h"

#include "cytology/CytologyPrintouts.h"
#include "cytology/Screens.h"
#include "platform/Interaction.h"
#include "platform/ui/ReportPreview.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/DataModule.h"
#include "records/Screens.h"

namespace velmora {

void registerPrintoutScreens() {
    using Blank = screens::PrintBlankRequestForm;
    ScreenRegistry::add<Blank>([](const ScreenContext& c,
                                  const Blank::Args&) -> std::optional<Blank::Answer> {
        // The blank form asks for the header first. A cancelled choice returns no answer at all,
        // so the opener can tell that nothing was shown.
        const auto choice = openScreen<screens::PrintChoiceDialog>(c.ui);
        if (!choice)
            return std::nullopt;
        ReportPreview::show(RequestFormPrintout::blank(choice->header, c.dm.site().titleAndName()),
                            c.ui, c.parent);
        return Blank::Answer{};
    });
    using Request = screens::PrintRequestForm;
    ScreenRegistry::add<Request>([](const ScreenContext& c, const Request::Args& args) {
        // An empty request number gives the blank form with the given header and the site's title
        // and name. Any other number fills the form from that request.
        ReportPreview::show(
            args.trNo.isEmpty()
                ? RequestFormPrintout::blank(args.header, c.dm.site().titleAndName())
                : RequestFormPrintout::filled(c.dm, args.trNo, args.header),
            c.ui, c.parent);
        return Request::Answer{};
    });
    using CytoReport = screens::PrintCytologyReport;
    ScreenRegistry::add<CytoReport>([](const ScreenContext& c, const CytoReport::Args& args) {
        // The header variant from the arguments is passed through to the report unchanged.
        ReportPreview::show(CytologyReportPrintout::build(c.dm, args.trNo, args.header), c.ui,
                            c.parent);
        return CytoReport::Answer{};
    });
}

}  // namespace velmora
