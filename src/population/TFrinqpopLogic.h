// Population search: finds women of the population register by national ID, first name and
// surname; openers read POP_NO or ID_NO of the chosen row, or run it without showing it.
#pragma once

#include "core/searchquery.h"
#include "core/searchqueryresult.h"

#include <QVariantMap>

namespace velmora {

class Tdm;
class Interaction;

class TFrinqpopLogic {
public:
    // Column indexes of columns().
    enum Column { ColName, ColAge, ColId, ColAddress };

    TFrinqpopLogic(Tdm& dm, Interaction& ui);

    static const QVector<SearchColumn>& columns();

    // Criteria. The ID box may hold its mask's dashes and blanks; only its digits count.
    QString idNo, firstName, lastName;

    // F2: empties the three boxes (the list stays).
    void clear();
    // F6: runs the search with the current sort order. Errors are shown; returns false then.
    bool search();
    // A click on a column title: sets the sort order and searches again.
    bool sortByColumn(int column);
    const QString& sortOrder() const { return m_sortOrder; }

    SearchResult& result() { return m_result; }
    bool searched() const { return m_result.isOpen(); }
    qsizetype rowCount();  // every row found; 0 before the first search
    const SearchRow& row(qsizetype i) { return m_result.row(i); }

    // The chosen row (-1: none).
    int current() const { return m_current; }
    void setCurrent(int row) { m_current = row; }
    // What an opener reads on OK: the fields of the current row (POP_NO, ID_NO, FIRST_NAME,
    // full_name, cal_age, ...); empty when no row is current.
    QVariantMap chosen();

private:
    Tdm& m_dm;
    Interaction& m_ui;
    QString m_sortOrder;
    SearchResult m_result;
    int m_current = -1;
};

}  // namespace velmora
