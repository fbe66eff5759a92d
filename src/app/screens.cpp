#include "screens.h"

#include "core/ui/corescreens.h"

namespace velmora {

void registerAllScreens() {
    registerCoreScreens();
}

}  // namespace velmora
