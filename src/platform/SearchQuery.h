// The parts of a search statement: a condition whose every value travels as a bound parameter,
// the select list, the tables and the sort order, and the grid columns that show its rows.
#pragma once

#include "SqlDialect.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace velmora {

// "0=0" followed by " AND <piece>" for every criterion that is set.
class SearchCondition {
public:
    explicit SearchCondition(const SqlDialect& dialect) : m_dialect(dialect) {}
    const SqlDialect& dialect() const { return m_dialect; }

    // `sql` holds one '?' for every value.
    void add(const QString& sql, const QVariantList& values = {});
    // Names that start with `prefix`, Latin letters in either case: a range on the name's
    // Thai sort key (column + "_SORT", whose index serves), then the exact beginning. Every
    // other character of the prefix, '%', '_' and quotes included, stands for itself. An empty
    // prefix takes every name that is not NULL.
    void addNamePrefix(const QString& column, const QString& prefix);
    // ISO date text from `from` up to and including the whole of `to`:
    // column >= from AND column < to + 1 day (date-times on the last day are inside).
    void addDateRange(const QString& column, const QDate& from, const QDate& to);

    // The statement of select/from/where (not of listParts).
    QString sql() const;
    const QVariantList& values() const { return m_values; }
    // A date range keeps few rows, which its index finds faster than a walk along the index of
    // the list's order would: an engine that plans a list for its first rows plans this one
    // for all of them.
    bool keepsFewRows() const { return m_fewRows; }

private:
    SqlDialect m_dialect;
    QStringList m_pieces;
    QVariantList m_values;
    bool m_fewRows = false;
};

// One search: SELECT <select> FROM <from> WHERE <condition> [ORDER BY <orderBy>], in the
// condition's dialect. `select`, `from` and `orderBy` are fixed texts of the program, never
// typed text.
struct SearchStatement {
    QString select;
    QString from;
    SearchCondition where;
    QString orderBy;
    // Tables for the row count when fewer joins give the same number; empty: `from`.
    QString countFrom;
    // Statements written out whole, each taking the condition's values, whose rows one after
    // the other list the same rows as select/from/where in an order no sort has to produce
    // (each part in an order an index gives); the count still comes from countFrom/from and
    // where. Each part is read as a list of its own, so that each can give its first rows early.
    QStringList listParts;
    // Empty: the parts follow one another. Otherwise the columns every part is ordered by
    // (ascending, NULLs first), and the list merges the parts in that order: the first rows of
    // a union in order without sorting the whole union. Rows that tie keep the parts' order.
    QStringList mergeKeys;
    // Sorting on row ids first: when keyFrom is set, the rows are found and put in order over
    // keyFrom reading only keySelect (row ids named for rowFrom), and rowFrom then reads each
    // listed row whole, joined to those ids, only as the cursor reaches it. A sort then moves
    // ids instead of whole rows, and the first rows come before the others are read. keyFrom
    // holds the tables that the condition and the order read; rowFrom starts with the table
    // joined to the ids ("pap_tran ON pap_tran.rowid = k.K_TRAN LEFT JOIN ...", the row id as
    // the dialect names it) and must give each id exactly the rows that `from` gives it.
    // Where the dialect finds the plain statement faster (an index gives the order), it reads
    // select/from/where instead.
    QString keySelect;
    QString keyFrom;
    QString rowFrom;

    // Lists the rows of `from` as the merge of `parts`, tables or views with the columns of
    // `from` that together hold its rows, each read by select/where in `orderBy` (plain
    // columns, ascending) along an index of its own. The count still reads `from`.
    // The parts are read a window of the first order column at a time (the condition must keep
    // that column not NULL): a part that has few rows among the others' (a register whose
    // women are nearly all in an earlier one) would otherwise be read to its end, or to its
    // first row, before the merge could give its first row. A window ends where the first part
    // has read `windowRows` rows on (each next window twice as many, up to 64 times), at a
    // change of the first order column, so that rows that tie stay in one window.
    void mergeParts(const QStringList& parts);
    QStringList mergeFrom;
    int windowRows = 128;
    // The statement of a window of part `part` of the merge: the condition, and the first order
    // column at or above one more '?' (`from`) and below another (`below`).
    QString windowPart(int part, bool from, bool below) const;
    // The first order column of the first part's row `?` rows after the first whose column is
    // above one more '?' (`from`) or after its first; no row when there are not so many.
    QString windowEnd(bool from) const;

    // The values of the '?' that `select` holds (figures over all the rows) and that `from` holds
    // (a table of its own worked out with values), bound before the condition's; for a plain
    // statement only (no keyFrom, no listParts).
    QVariantList selectValues, fromValues;

    // The statement of select/from/where (not of listParts).
    QString sql() const;
    QVariantList values() const { return selectValues + fromValues + where.values(); }
    // Counts whose sum is the row count, each a whole statement taking the condition's values,
    // when reading the rows' parts apart is faster than counting them joined; empty: countSql().
    QStringList countParts;
    QString countSql() const;
    QVariantList countValues() const {
        return countFrom.isEmpty() && countParts.isEmpty() ? fromValues + where.values()
                                                           : where.values();
    }
    QStringList countStatements() const {
        return countParts.isEmpty() ? QStringList{countSql()} : countParts;
    }
};

// A grid column: its title and the row field it shows (a column of the query or a computed
// field); `date` shows an ISO date as "dd mmm eeee".
struct SearchColumn {
    QString title;
    QString field;
    bool date = false;
    bool narrow = false;  // a mark or an age: a narrow column when the grid sets no widths
};

// The text a list cell shows: dates as "dd mmm eeee", whole numbers without decimals.
QString columnText(const QVariant& value, bool date);

}  // namespace velmora
