// Registers the printed VIA form with the screen registry: "PrintViaForm" (args "tr_no") opens
// the print preview of that screening.
#pragma once

namespace velmora {

void registerViaPrintScreens();

}  // namespace velmora
