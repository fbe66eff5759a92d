// Registers the person searches with the screen registry (screens::PopulationSearchDialog and
// screens::NameSearchDialog in records/Screens.h).
#pragma once

namespace velmora {

void registerPopulationSearchScreens();

}  // namespace velmora
