// The rows of one search, read from the database as they are needed: a forward cursor stays
// open and each fetch takes the next rows; the total comes from one COUNT query.
#pragma once

#include "SearchQuery.h"
#include "SearchRow.h"

#include <QFuture>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <functional>
#include <memory>
#include <optional>

namespace velmora {

class RowCursor;
class WorkerCursor;

class SearchResult {
public:
    // Fills the computed fields of a row that was just read.
    using Compute = std::function<void(SearchRow&)>;

    static constexpr qsizetype kBatch = 200;

    SearchResult();
    ~SearchResult();
    SearchResult(const SearchResult&) = delete;
    SearchResult& operator=(const SearchResult&) = delete;

    // Runs the statement and reads its first batch. `computed` names the fields that `compute`
    // fills. Throws DbError; on failure the result is left empty.
    void open(const QSqlDatabase& db, const SearchStatement& statement,
              const QStringList& computed = {}, Compute compute = {});
    // The same with the rows of `statement` that `cursor` read in a thread of its own (its
    // started() ready and Done): its first rows, then the rest from it as they are needed.
    void adopt(const QSqlDatabase& db, const SearchStatement& statement,
               std::unique_ptr<WorkerCursor> cursor, const QStringList& computed = {},
               Compute compute = {});
    // Drops the rows and the cursor (also before the database is written while a result is
    // kept).
    void close();
    bool isOpen() const { return m_open; }

    // Rows read so far, and whether the cursor has more.
    qsizetype fetched() const { return m_rows.size(); }
    bool canFetchMore() const { return m_query != nullptr || m_worker != nullptr; }
    // Reads up to `n` more rows; returns how many came. Throws DbError.
    qsizetype fetchMore(qsizetype n = kBatch);
    void fetchAll();

    // All rows the search finds (0 before the first search). Known without a query once the
    // cursor is exhausted; otherwise one COUNT query, run once. Throws DbError.
    qsizetype count();
    // The same count worked out on a read-only connection of its own in a worker thread, so
    // that the rows can be shown and scrolled meanwhile; ready at once when the count is known.
    // Empty when that connection could not count: count() then tells why.
    QFuture<std::optional<qsizetype>> countInBackground() const;
    // Takes a count that countInBackground() delivered for this same search.
    void setCount(qsizetype n) { m_count = n; }
    // Changes with every search, so that a late count of an earlier one can be told apart.
    quint64 generation() const { return m_generation; }
    // Row i (0-based), reading up to it when needed; a null row past the end. Throws DbError.
    const SearchRow& row(qsizetype i);

private:
    void begin(const QSqlDatabase& db, const SearchStatement& statement, const QSqlRecord& record,
               const QStringList& computed, Compute compute);
    // A merge read in windows (SearchStatement::mergeParts): the next window's rows, false
    // after the last.
    bool openWindow();

    std::unique_ptr<RowCursor> m_query;
    std::unique_ptr<WorkerCursor> m_worker;
    // The merge read in windows: its statement, where the next window starts (none: at the
    // start), how many rows of the first part it spans, and whether the last one was read.
    std::optional<SearchStatement> m_windowed;
    std::optional<QVariant> m_windowFrom;
    int m_windowRows = 0;
    bool m_lastWindow = false;
    QSqlDatabase m_db;
    QStringList m_countSql;  // summed
    QVariantList m_countValues;
    std::shared_ptr<const SearchRowColumns> m_columns;
    int m_queryColumns = 0;
    Compute m_compute;
    QVector<SearchRow> m_rows;
    std::optional<qsizetype> m_count;
    bool m_open = false;
    quint64 m_generation = 0;
};

}  // namespace velmora
