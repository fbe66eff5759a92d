// Registers the hospital register screens with the screen registry.
#pragma once

namespace velmora {

// "TFrsethos" (national register) and "Tfrhoslocal" (local list); both answer {"result": 1}.
void registerHospitalRegisterScreens();

}  // namespace velmora
