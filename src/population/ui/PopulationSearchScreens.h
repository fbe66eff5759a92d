// Registers the person searches with the screen registry: "PopulationSearchDialog" and
// "NameSearchDialog".
#pragma once

namespace velmora {

// PopulationSearchDialog: no arguments; on OK the current row's fields (POP_NO, ID_NO, FIRST_NAME,
// ...). NameSearchDialog: optional "caption" and FIRST_NAME (searched before the dialog shows);
// on OK the current row's FIRST_NAME, LAST_NAME, ID_NO, TITLE_CODE, BIRTH_DAY, BIRTH_MONTH,
// BIRTH_YEAR, age, .... Every result map has "result": 1 OK, 2 Cancel.
void registerPopulationSearchScreens();

}  // namespace velmora
