// The display columns of the export tables (names, addresses, code descriptions, treatments),
// computed from each record, the area and code lists and the stored requests and items.
#pragma once

#include "MemData.h"

namespace velmora {
class DataModule;
}

namespace velmora::exchange {

// Fills every display column of every record of `table` (any layout; layouts without display
// columns are left alone). Reads the requests of cytology results and the items of activities
// from the database of `dm`.
void fillDisplayColumns(MemData& table, DataModule& dm);

}  // namespace velmora::exchange
