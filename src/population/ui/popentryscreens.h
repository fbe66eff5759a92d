// Registers the population form.
#pragma once

namespace velmora {

void registerPopulationEntryScreens();

}  // namespace velmora
