// Registers the hospital register screens with the screen registry.
#pragma once

namespace velmora {

// "HospitalRegisterForm" (national register) and "LocalHospitalForm" (local list); both answer OK
// when closed.
void registerHospitalRegisterScreens();

}  // namespace velmora
