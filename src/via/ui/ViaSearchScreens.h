// Registers the VIA search with the screen registry: "ViaSearchDialog".
#pragma once

namespace velmora {

// ViaSearchDialog: no arguments; on OK the current screening's fields (TR_NO, VIA_NO, ...). The
// result map has "result": 1 OK, 2 Cancel.
void registerViaSearchScreens();

}  // namespace velmora
