/*
 * Holds the rows of one search in memory and reads more from an open cursor only when a caller
 * asks for them. open() runs the statement as a single cursor, as a merge of several parts, or as
 * a merge read in growing windows, while adopt() takes a cursor that another thread has already
 * started. Both pass through begin(), which fixes the column list, keeps the COUNT statements and
 * reads the first batch. fetchMore() is the only place that reads rows and drops the cursor at the
 * end, and row() and fetchAll() build on it. close() clears all state and moves the generation on,
 * so open() and adopt() each call it first.
 */
#include "SearchResult.h"

#include "Errors.h"
#include "OwnConnection.h"
#include "RowCursor.h"
#include "SqlDialect.h"
#include "SqlQuery.h"
#include "WorkerCursor.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora {

SearchResult::SearchResult() = default;
SearchResult::~SearchResult() = default;

void SearchResult::open(const QSqlDatabase& db, const SearchStatement& statement,
                        const QStringList& computed, Compute compute) {
    close();
    std::unique_ptr<RowCursor> query;
    // A merge read in windows keeps its statement and starts with the statement's own window size;
    // openWindow() leaves its cursor in m_query, which is moved out here so that the common code
    // below can take it back.
    if (!statement.mergeFrom.isEmpty()) {
        m_db = db;
        m_windowed = statement;
        m_windowRows = statement.windowRows;
        openWindow();
        query = std::move(m_query);
    } else if (statement.listParts.isEmpty()) {
        query = std::make_unique<RowCursor>(db, statement.sql(), statement.values(),
                                            statement.where.keepsFewRows());
    } else {
        query = std::make_unique<RowCursor>(db, statement.listParts, statement.values(),
                                            statement.mergeKeys, statement.where.keepsFewRows());
    }
    // The record is read before the cursor moves into m_query so that begin() gets the column
    // names however the cursor was made.
    const QSqlRecord record = query->record();
    m_query = std::move(query);
    begin(db, statement, record, computed, std::move(compute));
}

void SearchResult::adopt(const QSqlDatabase& db, const SearchStatement& statement,
                         std::unique_ptr<WorkerCursor> cursor, const QStringList& computed,
                         Compute compute) {
    close();
    // The record has to be read before the cursor is moved into m_worker, because cursor is empty
    // after the move.
    const QSqlRecord record = cursor->record();
    m_worker = std::move(cursor);
    begin(db, statement, record, computed, std::move(compute));
}

void SearchResult::begin(const QSqlDatabase& db, const SearchStatement& statement,
                         const QSqlRecord& record, const QStringList& computed, Compute compute) {
    // The query's own columns come first and the computed names after them, so in fetchMore()
    // index i below m_queryColumns is a database column and every later index is a computed field.
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    m_queryColumns = record.count();
    names << computed;
    m_columns = std::make_shared<const SearchRowColumns>(names);
    m_db = db;
    m_countSql = statement.countStatements();
    m_countValues = statement.countValues();
    m_compute = std::move(compute);
    m_open = true;
    // A first batch that throws leaves the result closed (m_open false, no rows, no columns)
    // before the error goes on to the caller of open() or adopt().
    try {
        fetchMore();
    } catch (...) {
        close();
        throw;
    }
}

bool SearchResult::openWindow() {
    // Once the window with no row after it has been opened, no further window exists, and
    // fetchMore() treats the cursor as exhausted.
    if (m_lastWindow)
        return false;
    const SearchStatement& s = *m_windowed;
    std::optional<QVariant> below;
    {
        // Asks for the merge key of the row just below the end of the window that starts at
        // m_windowFrom and spans m_windowRows rows; no row back means this window reaches the end
        // of the data.
        SqlQuery end(m_db, s.windowEnd(m_windowFrom.has_value()));
        for (const QVariant& v : s.values())
            end.bind(v);
        if (m_windowFrom)
            end.bind(*m_windowFrom);
        end.bind(m_windowRows).exec();
        if (end.next())
            below = end.value(0);
    }
    // Each part gets a lower bound only when a window start is known and an upper bound only when
    // a row below was found. The values are appended in that same order, after the statement's own
    // values.
    QStringList parts;
    for (int i = 0; i < s.mergeFrom.size(); ++i)
        parts << s.windowPart(i, m_windowFrom.has_value(), below.has_value());
    QVariantList values = s.values();
    if (m_windowFrom)
        values << *m_windowFrom;
    if (below)
        values << *below;
    // The next window starts before the last one lets its statements go.
    auto next =
        std::make_unique<RowCursor>(m_db, parts, values, s.mergeKeys, s.where.keepsFewRows());
    m_query = std::move(next);
    // The row below this window becomes the start of the next one. An empty below makes this the
    // last window.
    m_windowFrom = below;
    m_lastWindow = !below;
    // The window doubles each time up to 64 times the statement's size. With windowRows 100 the
    // windows span 100, 200, 400 and so on, and stop growing at 6400.
    m_windowRows = std::min(2 * m_windowRows, 64 * s.windowRows);
    return true;
}

void SearchResult::close() {
    // The generation changes on every close, and so on every open() and adopt(), which lets a
    // count that arrives late be matched to its search.
    ++m_generation;
    m_query.reset();
    m_worker.reset();
    m_windowed.reset();
    m_windowFrom.reset();
    m_lastWindow = false;
    m_rows.clear();
    m_count.reset();
    m_columns.reset();
    m_compute = {};
    m_open = false;
}

qsizetype SearchResult::fetchMore(qsizetype n) {
    if (!canFetchMore())
        return 0;
    const qsizetype before = m_rows.size();
    // Each row gets room for every name, computed fields included; the computed slots start as
    // null QVariants for m_compute to fill.
    const int total = int(m_columns->names().size());
    for (qsizetype k = 0; k < n; ++k) {
        bool more = false;
        try {
            if (m_worker) {
                more = m_worker->next();
            } else {
                more = m_query->next();
                // In a windowed merge, an exhausted window opens the next one. The loop goes on
                // past empty windows until a row comes or openWindow() reports the last window.
                while (!more && m_windowed && openWindow())
                    more = m_query->next();
            }
        } catch (...) {
            // the cursor is finished either way
            m_query.reset();
            m_worker.reset();
            throw;
        }
        if (!more) {
            m_query.reset();
            m_worker.reset();
            // When the cursor is exhausted, the rows read so far are the exact total, so count()
            // needs no COUNT query afterwards.
            m_count = m_rows.size();
            break;
        }
        QVector<QVariant> values(total);
        for (int i = 0; i < m_queryColumns; ++i)
            values[i] = m_query ? m_query->value(i) : m_worker->value(i);
        SearchRow row(m_columns, std::move(values));
        if (m_compute)
            m_compute(row);
        m_rows.push_back(std::move(row));
    }
    return m_rows.size() - before;
}

void SearchResult::fetchAll() {
    // Reads in batches of 800 rows until fetchMore() drops the cursor.
    while (canFetchMore())
        fetchMore(4 * kBatch);
}

qsizetype SearchResult::count() {
    if (!m_open)
        return 0;
    if (!m_count) {
        qsizetype n = 0;
        // Each COUNT statement is run with the same values and the results are added together. A
        // statement that returns no row adds 0.
        for (const QString& sql : m_countSql) {
            SqlQuery q(m_db, sql);
            for (const QVariant& v : m_countValues)
                q.bind(v);
            q.exec();
            n += q.next() ? q.value(0).toLongLong() : 0;
        }
        m_count = n;
    }
    return *m_count;
}

// The statements and values are copied into the lambda so that the worker thread never touches
// this object. A known count, or a closed result with its empty count, gives a future that is
// ready at once.
QFuture<std::optional<qsizetype>> SearchResult::countInBackground() const {
    if (!m_open || m_count)
        return QtFuture::makeReadyFuture(m_count);
    const QStringList statements = m_countSql;
    const QVariantList values = m_countValues;
    return countOnOwnConnection(m_db,
                                [statements, values](const QSqlDatabase& db) -> qint64 {
                                    qint64 n = 0;
                                    for (const QString& sql : statements) {
                                        QSqlQuery q(db);
                                        q.setForwardOnly(true);
                                        if (!q.prepare(sql))
                                            throw DbError(q.lastError().text());
                                        for (const QVariant& v : values)
                                            q.addBindValue(v);
                                        // Unlike count(), a statement that returns no row is
                                        // treated as an error here and does not count as 0.
                                        if (!q.exec() || !q.next())
                                            throw DbError(q.lastError().text());
                                        n += q.value(0).toLongLong();
                                    }
                                    return n;
                                })
        .then([](std::optional<qint64> n) {
            return n ? std::optional<qsizetype>(qsizetype(*n)) : std::optional<qsizetype>();
        });
}

const SearchRow& SearchResult::row(qsizetype i) {
    // Each read takes at least one batch, or enough rows to reach i. With 200 rows read and i =
    // 450 it asks for max(200, 251) = 251 rows.
    while (i >= m_rows.size() && canFetchMore())
        fetchMore(std::max<qsizetype>(kBatch, i + 1 - m_rows.size()));
    // Negative or out-of-range indexes get a static row whose isNull() is true, so the caller
    // always receives a reference it can use.
    static const SearchRow none;
    return i >= 0 && i < m_rows.size() ? m_rows[i] : none;
}

}  // namespace velmora
