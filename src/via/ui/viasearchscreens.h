// Registers the VIA search with the screen registry: "TFrinqVIA".
#pragma once

namespace velmora {

// TFrinqVIA: no arguments; on OK the current screening's fields (TR_NO, VIA_NO, ...). The result
// map has "result": 1 OK, 2 Cancel.
void registerViaSearchScreens();

}  // namespace velmora
