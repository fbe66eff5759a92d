// Registers the pickers ("HospitalPicker", "AreaPicker") with the screen registry.
#pragma once

namespace velmora {

void registerPickerScreens();

}  // namespace velmora
