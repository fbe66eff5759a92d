// Registers the request view and the client history, which other screens open through
// screens::RequestViewDialog and screens::ClientHistoryDialog (records/Screens.h); both answer OK
// when closed.
#pragma once

namespace velmora {

void registerRequestViewScreens();

}  // namespace velmora
