// Registers the core pickers ("HospitalPicker", "AreaPicker") with the screen registry.
#pragma once

namespace velmora {

void registerCoreScreens();

}  // namespace velmora
