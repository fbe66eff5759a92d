// Registers the request search and the print choice with the screen registry
// (screens::RequestSearchDialog and screens::PrintChoiceDialog in requests/Screens.h).
#pragma once

namespace velmora {

void registerRequestSearchScreens();

}  // namespace velmora
