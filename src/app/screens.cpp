#include "screens.h"

#include "core/ui/corescreens.h"
#include "setup/ui/setupscreens.h"

namespace velmora {

void registerAllScreens() {
    registerCoreScreens();
    registerSetupScreens();
}

}  // namespace velmora
