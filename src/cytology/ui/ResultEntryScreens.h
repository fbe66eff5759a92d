// Registers the cytology result form with the screen registry: "ResultForm".
#pragma once

namespace velmora {

// ResultForm: from the main menu in laboratory mode; with "mode" "self_read", "tr_no" and
// "cate_100" the result of that one request, read by the unit whose own number is cate_100.
// The result map has "result": 1 after a save that closed the form, 2 otherwise.
void registerResultEntryScreens();

}  // namespace velmora
