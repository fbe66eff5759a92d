// Registers the population form ("PopulationForm") and the load from the 43-file export
// ("PopulationLoadDialog").
#pragma once

namespace velmora {

void registerPopulationEntryScreens();

}  // namespace velmora
