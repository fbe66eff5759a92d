// Registers the hospital register screens with the screen registry.
#pragma once

namespace velmora {

// "HospitalRegisterForm" (national register) and "LocalHospitalForm" (local list); both answer
// {"result": 1}.
void registerHospitalRegisterScreens();

}  // namespace velmora
