#include "screens.h"

#include "core/ui/corescreens.h"
#include "population/ui/popentryscreens.h"
#include "setup/ui/setupscreens.h"

namespace velmora {

void registerAllScreens() {
    registerCoreScreens();
    registerSetupScreens();
    registerPopulationEntryScreens();
}

}  // namespace velmora
