/*
 * Reads a statement's rows behind RowCursor through one Source per statement: StatementRows steps
 * a SQLite statement, and ServerCursor fetches a PostgreSQL cursor in batches on a second
 * connection. The constructor opens every source before the first next(). next() then drains the
 * sources one after another or, with merge keys, gives the smallest current row among them.
 * ServerCursors on one reading connection share a count of open cursors, so the first starts the
 * read-only transaction and the last commits it.
 */
#include "RowCursor.h"

#include "Errors.h"
#include "SortKeys.h"
#include "SqlDialect.h"
#include "SqlQuery.h"
#include "StatementLog.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace velmora {

// One statement's rows: record() gives the columns, next() moves to the following row and is false
// at the end, and value() reads a column of that row.
class RowCursor::Source {
public:
    virtual ~Source() = default;
    virtual QSqlRecord record() const = 0;
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;
};

namespace {

// SQLite: the statement itself, stepped row by row.
class StatementRows : public RowCursor::Source {
public:
    StatementRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
        : m_db(db), m_query(db, sql) {
        for (const QVariant& v : values)
            m_query.bind(v);
        m_query.exec();
    }
    QSqlRecord record() const override { return m_query.record(); }
    bool next() override {
        if (m_query.next())
            return true;
        // A false from the query means either the end or a failed step; only a valid lastError
        // tells them apart, and it throws instead of ending the list early.
        const QSqlError error = m_query.raw().lastError();
        if (error.isValid())
            throwDatabaseError(m_db, error);
        return false;
    }
    QVariant value(int column) const override { return m_query.value(column); }

private:
    QSqlDatabase m_db;
    SqlQuery m_query;
};

// PostgreSQL: a cursor in a read-only transaction of the reading connection, which stays open
// while any cursor of it does.
class ServerCursor : public RowCursor::Source {
public:
    // Rows per FETCH; a shorter batch is the last. With 1200 rows the fetches give 500, 500 and
    // 200; with exactly 1000, a third fetch gives 0 rows and ends the list.
    static constexpr int kFetch = 500;

    ServerCursor(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                 bool fewRows)
        : m_reader(reader(db)), m_dialect(SqlDialect::forDatabase(db)) {
        StatementLog::note(sql);
        // Numbers each declared cursor, so two cursors open on one reading connection get
        // different names.
        static int serial = 0;
        m_name = QStringLiteral("velmora_rows_%1").arg(++serial);
        int& open = openCursors()[m_reader.connectionName()];
        // Only the first open cursor of the reading connection starts the transaction; later ones
        // are declared inside it.
        if (open == 0)
            run(m_dialect.readingTransaction());
        ++open;
        try {
            for (const QString& statement :
                 m_dialect.declareCursor(m_name, sqlWithLiterals(m_reader, sql, values), fewRows))
                run(statement);
            m_declared = true;
            fetch();
        } catch (...) {
            finish();
            throw;
        }
    }
    ~ServerCursor() override { finish(); }

    QSqlRecord record() const override { return m_record; }
    bool next() override {
        if (m_batch.next())
            return true;
        if (m_last)
            return false;
        fetch();
        return m_batch.next();
    }
    QVariant value(int column) const override { return m_batch.value(column); }

private:
    static QHash<QString, int>& openCursors() {
        static QHash<QString, int> map;
        return map;
    }

    // The reading connection is a clone of `db` with a "-rows" suffix on its name, shared by every
    // cursor over `db`. One that was closed is removed and cloned again, and a new one runs the
    // dialect's session setup.
    static QSqlDatabase reader(const QSqlDatabase& db) {
        const QString name = db.connectionName() + QStringLiteral("-rows");
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase existing = QSqlDatabase::database(name, false);
            if (existing.isOpen())
                return existing;
            QSqlDatabase::removeDatabase(name);
        }
        QSqlDatabase r = QSqlDatabase::cloneDatabase(db, name);
        if (!r.open())
            throwDatabaseError(r, r.lastError());
        for (const QString& sql : SqlDialect::forDatabase(db).sessionSetup())
            QSqlQuery(r).exec(sql);
        return r;
    }

    void run(const QString& sql) {
        QSqlQuery q(m_reader);
        if (!q.exec(sql))
            throwDatabaseError(m_reader, q.lastError(), sql);
    }

    void fetch() {
        m_batch = QSqlQuery(m_reader);
        if (!m_batch.exec(m_dialect.fetchFromCursor(m_name, kFetch)))
            throwDatabaseError(m_reader, m_batch.lastError());
        m_last = m_batch.size() < kFetch;
        // Columns come from the first batch only, with upper-cased names; later batches, even an
        // empty last one, leave them unchanged.
        if (m_record.isEmpty()) {
            m_record = m_batch.record();
            for (int i = 0; i < m_record.count(); ++i) {
                QSqlField field = m_record.field(i);
                field.setName(field.name().toUpper());
                m_record.replace(i, field);
            }
        }
    }

    // Closes the cursor, and the transaction with the last one; a connection that failed is
    // made again for the next list.
    void finish() {
        // Runs from the destructor and from a failed constructor; the flag lets only the first
        // call act.
        if (m_finished)
            return;
        m_finished = true;
        m_batch = QSqlQuery();
        QSqlQuery q(m_reader);
        if (m_declared)
            q.exec(m_dialect.closeCursor(m_name));
        int& open = openCursors()[m_reader.connectionName()];
        if (--open == 0 && !q.exec(QStringLiteral("COMMIT")))
            m_reader.close();
    }

    QSqlDatabase m_reader;
    SqlDialect m_dialect;
    QString m_name;
    QSqlQuery m_batch;
    QSqlRecord m_record;
    bool m_last = false;
    bool m_declared = false;
    bool m_finished = false;
};

}  // namespace

namespace {
std::unique_ptr<RowCursor::Source> rowsOf(const QSqlDatabase& db, const QString& sql,
                                          const QVariantList& values, bool fewRows) {
    if (SqlDialect::forDatabase(db).engine() == SqlDialect::Engine::PostgreSQL)
        return std::make_unique<ServerCursor>(db, sql, values, fewRows);
    return std::make_unique<StatementRows>(db, sql, values);
}
}  // namespace

RowCursor::RowCursor(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                     bool fewRows)
    : RowCursor(db, QStringList{sql}, values, {}, fewRows) {}

RowCursor::RowCursor(const QSqlDatabase& db, const QStringList& statements,
                     const QVariantList& values, const QStringList& mergeKeys, bool fewRows) {
    if (statements.isEmpty())
        throw DbError(QStringLiteral("no statement to read"));
    // A list finds the women another program added since the last one, in their Thai place.
    SortKeys::keepUp(db);
    for (const QString& sql : statements)
        m_sources.push_back(rowsOf(db, sql, values, fewRows));
    // Key columns are found by name among the first statement's columns, and the same index is
    // read from every source, so all statements must list them at the same positions.
    const QSqlRecord columns = record();
    for (const QString& key : mergeKeys) {
        const int column = columns.indexOf(key);
        if (column < 0)
            throw DbError(QStringLiteral("no column %1 to merge the rows by").arg(key));
        m_keyColumns.push_back(column);
    }
}

RowCursor::~RowCursor() = default;

QSqlRecord RowCursor::record() const {
    // The constructor throws on an empty statement list, so a first source exists.
    return m_sources.front()->record();
}

namespace {
// Orders two values of a key column as the statements order them: NULL first, byte strings
// (sort keys) byte by byte, anything else as QVariant compares it.
int compareKey(const QVariant& a, const QVariant& b) {
    // A NULL sorts before any value, and two NULLs tie: NULL against 5 gives 0 - 1 = -1.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray) {
        const int c = a.toByteArray().compare(b.toByteArray());
        return (c > 0) - (c < 0);
    }
    // Values that QVariant cannot order count as a tie, which keeps the earlier statement's row
    // first.
    const QPartialOrdering c = QVariant::compare(a, b);
    return c == QPartialOrdering::Less ? -1 : c == QPartialOrdering::Greater ? 1 : 0;
}
}  // namespace

// Each later call advances only the source whose row was given last, then picks the smallest
// current row. Keys A [1, 3] and B [1, 2] come out as A1, B1, B2, A3.
bool RowCursor::nextMerged() {
    if (!m_started) {
        m_started = true;
        for (auto& source : m_sources)
            if (!source->next())
                source.reset();
    } else if (m_current < m_sources.size() && m_sources[m_current] &&
               !m_sources[m_current]->next()) {
        m_sources[m_current].reset();  // a finished part lets its cursor go at once
    }
    m_current = m_sources.size();
    // m_current past the end means no live source. The scan takes the first live source, then
    // moves only to a strictly smaller row, so ties stay with the earlier statement.
    for (size_t i = 0; i < m_sources.size(); ++i) {
        if (!m_sources[i])
            continue;
        if (m_current == m_sources.size()) {
            m_current = i;
            continue;
        }
        for (const int column : m_keyColumns) {
            const int c =
                compareKey(m_sources[i]->value(column), m_sources[m_current]->value(column));
            if (c != 0) {
                if (c < 0)
                    m_current = i;
                break;
            }
        }
    }
    return m_current < m_sources.size();
}

bool RowCursor::next() {
    if (!m_keyColumns.empty())
        return nextMerged();
    // Without keys, m_current walks the statements in order and releases each one as it ends.
    while (m_current < m_sources.size()) {
        if (m_sources[m_current]->next())
            return true;
        m_sources[m_current++].reset();  // a finished part lets its cursor go at once
    }
    return false;
}

QVariant RowCursor::value(int column) const {
    // Valid only after next() returned true; at the end m_current is past the last source.
    return m_sources[m_current]->value(column);
}

}  // namespace velmora
