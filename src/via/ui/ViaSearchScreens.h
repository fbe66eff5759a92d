// Registers the VIA search with the screen registry (screens::ViaSearchDialog).
#pragma once

namespace velmora {

void registerViaSearchScreens();

}  // namespace velmora
