#include "screens.h"

#include "core/ui/corescreens.h"
#include "cytology/ui/cytologysearchscreens.h"
#include "cytology/ui/printoutscreens.h"
#include "cytology/ui/resultentryscreens.h"
#include "exchange/ui/exportscreens.h"
#include "exchange/ui/importscreens.h"
#include "followup/ui/followupscreens.h"
#include "population/ui/popentryscreens.h"
#include "population/ui/populationscreens.h"
#include "reports/ui/reportscreens.h"
#include "requests/ui/requestentryscreens.h"
#include "requests/ui/requestsearchscreens.h"
#include "requests/ui/requestviewscreens.h"
#include "setup/ui/hospitalscreens.h"
#include "setup/ui/setupscreens.h"
#include "via/ui/viaentryscreens.h"
#include "via/ui/viaprintscreens.h"
#include "via/ui/viasearchscreens.h"

namespace velmora {

void registerAllScreens() {
    registerCoreScreens();
    registerSetupScreens();
    registerHospitalRegisterScreens();
    registerPopulationSearchScreens();
    registerPopulationEntryScreens();
    registerRequestSearchScreens();
    registerRequestEntryScreens();
    registerRequestViewScreens();
    registerCytologySearchScreens();
    registerResultEntryScreens();
    registerPrintoutScreens();
    registerFollowUpScreens();
    registerViaSearchScreens();
    registerViaEntryScreens();
    registerViaPrintScreens();
    registerExportScreens();
    registerImportScreens();
    registerReportScreens();
}

}  // namespace velmora
