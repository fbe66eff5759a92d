// Registers the Pap smear request form with the screen registry (screens::RequestForm in
// records/Screens.h).
#pragma once

namespace velmora {

void registerRequestEntryScreens();

}  // namespace velmora
