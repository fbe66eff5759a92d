// The display columns of the export tables (names, addresses, code descriptions, treatments),
// computed from each record, the area and code lists and the stored requests and items by the
// kind whose main layout the table has (ExchangeKindDefinition::displayColumns).
#pragma once

#include "MemData.h"

namespace velmora {
class DataModule;
}

namespace velmora::exchange {

// Fills every display column of every record of `table` (any layout; the items layouts and the
// others without display columns are left alone), reading what they name from `dm`.
void fillDisplayColumns(MemData& table, DataModule& dm);

}  // namespace velmora::exchange
