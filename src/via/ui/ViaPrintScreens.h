// Registers the printed VIA form with the screen registry (screens::PrintViaForm): the print
// preview of one screening.
#pragma once

namespace velmora {

void registerViaPrintScreens();

}  // namespace velmora
