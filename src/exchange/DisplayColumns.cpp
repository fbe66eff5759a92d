/*
 * Finds the table's exchange kind by its main layout and lets that kind fill the display columns.
 */
#include "DisplayColumns.h"

#include "ExchangeKinds.h"

namespace velmora::exchange {

void fillDisplayColumns(MemData& table, DataModule& dm) {
    // The first matching kind ends the loop, even without a filler, and no match leaves the table
    // untouched.
    for (const ExchangeKindDefinition& kind : exchangeKinds())
        if (kind.main == table.layout().id()) {
            if (kind.displayColumns)
                kind.displayColumns(table, dm);
            return;
        }
}

}  // namespace velmora::exchange
