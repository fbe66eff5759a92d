// Registers the request search and the print choice with the screen registry: "RequestSearchDialog"
// and "PrintChoiceDialog".
#pragma once

namespace velmora {

// RequestSearchDialog: optional db::pap_tran::TR_NO (Ref.Pap No) and "ALL_DATES"; with "search"
// true it searches before showing. On OK the current row's fields (TR_NO is the request's,
// POP_ID_NO, ...).
// PrintChoiceDialog: optional "caption"; on OK "header" (0 programme, 1 facility) and "content".
// Every result map has "result": 1 OK, 2 Cancel.
void registerRequestSearchScreens();

}  // namespace velmora
