// Registers the core pickers ("TfrSelHos", "TfrSelArea") with the screen registry.
#pragma once

namespace velmora {

void registerCoreScreens();

}  // namespace velmora
