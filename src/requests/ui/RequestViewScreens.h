// Registers the request view and the client history so that other screens open them by name.
#pragma once

namespace velmora {

// "RequestViewDialog" (args: "tr_no", "mode" = "show_all" | "show_only_pap" | "show_only_lab") and
// "ClientHistoryDialog" (args: "id_no"); both answer {"result": 1} when closed.
void registerRequestViewScreens();

}  // namespace velmora
