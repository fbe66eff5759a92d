// Registers the result search with the screen registry: "ResultSearchDialog".
#pragma once

namespace velmora {

// ResultSearchDialog: with "search" true, TR_NO and/or FIRST_NAME are searched with both
// all-dates boxes ticked before the dialog shows. On OK the current row's fields (TR_NO is the
// request's). The result map has "result": 1 OK, 2 Cancel.
void registerCytologySearchScreens();

}  // namespace velmora
