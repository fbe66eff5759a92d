// Population search: finds women of the population register by national ID, first name and
// surname; openers read POP_NO or ID_NO of the chosen row, or run it without showing it.
#pragma once

#include "platform/SearchLogic.h"
#include "platform/SearchQuery.h"
#include "platform/SearchResult.h"

#include <QVariantMap>

namespace velmora {

class DataModule;
class Interaction;

class PopulationSearchDialogLogic : public SearchLogic {
public:
    // Column indexes of columns().
    enum Column { ColName, ColAge, ColId, ColAddress };

    PopulationSearchDialogLogic(DataModule& dm, Interaction& ui);

    static const QVector<SearchColumn>& columns();

    // Criteria. The ID box may hold its mask's dashes and blanks; only its digits count.
    QString idNo, firstName, lastName;

    // F2: empties the three boxes (the list stays).
    void clear() override;
    // F6: runs the search with the current sort order. Errors are shown; returns false then.
    bool search() override;
    // A click on a column title: sets the sort order and searches again.
    bool sortByColumn(int column) override;

private:
    DataModule& m_dm;
};

}  // namespace velmora
