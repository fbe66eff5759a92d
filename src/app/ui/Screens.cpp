#include "Screens.h"

#include "cytology/ui/CytologyPrintoutScreens.h"
#include "cytology/ui/CytologySearchScreens.h"
#include "cytology/ui/ResultEntryScreens.h"
#include "exchange/ui/ExportScreens.h"
#include "exchange/ui/ImportScreens.h"
#include "followup/ui/FollowUpScreens.h"
#include "hpv/ui/HpvScreens.h"
#include "population/ui/PopulationEntryScreens.h"
#include "population/ui/PopulationSearchScreens.h"
#include "reports/ui/ReportScreens.h"
#include "requests/ui/RequestEntryScreens.h"
#include "requests/ui/RequestSearchScreens.h"
#include "requests/ui/RequestViewScreens.h"
#include "setup/ui/HospitalScreens.h"
#include "setup/ui/PickerScreens.h"
#include "setup/ui/SetupScreens.h"
#include "via/ui/ViaEntryScreens.h"
#include "via/ui/ViaPrintScreens.h"
#include "via/ui/ViaSearchScreens.h"

namespace velmora {

void registerAllScreens() {
    registerPickerScreens();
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
    registerHpvScreens();
    registerExportScreens();
    registerImportScreens();
    registerReportScreens();
}

}  // namespace velmora
