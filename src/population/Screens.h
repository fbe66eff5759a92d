// The contract (platform/ScreenContract.h) of the load from the 43-file export, which the
// population form opens. The population form and the searches, which the main menu and the
// request, VIA and follow-up forms open, are in records/Screens.h.
#pragma once

#include "platform/ScreenContract.h"

namespace velmora::screens {

struct PopulationLoadDialog {
    static constexpr char name[] = "PopulationLoadDialog";
    struct Args {};
    struct Answer {};
};

}  // namespace velmora::screens
