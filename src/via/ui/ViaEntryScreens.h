// Registers the VIA screening form with the screen registry: "ViaForm" (no arguments).
#pragma once

namespace velmora {

void registerViaEntryScreens();

}  // namespace velmora
