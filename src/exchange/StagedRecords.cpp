/*
 * Keeps an exchange file's records in a temporary table instead of memory. The constructor
 * replaces any table of that name with IMPORT_SEQ, IMPORT_LINE and the layout's columns. It then
 * picks a writer: a prepared SQLite INSERT on the raw handle, or BulkTableWriter for other
 * engines. add() numbers each record, and finish() ends the writing and builds the join index,
 * which statements over the table need. Reading goes through select(), which turns result rows
 * back into a MemData of the layout. value() and text() keep one cached page of kPageRows records
 * in m_page.
 */
#include "StagedRecords.h"

#include "platform/BulkTableWriter.h"
#include "platform/Errors.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"

#include <sqlite3.h>
#include <QSqlDriver>

namespace velmora::exchange {

// SQLite: one INSERT prepared on the connection's own handle. Through QtSql a row of sixty
// values costs ten times SQLite's own work (each value named and copied, an error object made
// per row), which for the two million items of a large export is the difference between a
// verification window after five seconds and one after twenty.
class StagedRecords::SqliteInsert {
public:
    // Takes the sqlite3 handle out of the QtSql driver and throws DbError when the connection is
    // not SQLite.
    SqliteInsert(const QSqlDatabase& db, const QString& table, int columns) {
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw DbError(QStringLiteral("staging the records needs an SQLite connection"));
        // Only the prepared statement belongs to this object and is finalized in the destructor;
        // the connection handle is never closed here.
        m_db = *static_cast<sqlite3* const*>(handle.constData());
        // There is one parameter mark per column, and add() binds the values to them by position.
        const QByteArray sql = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                   .arg(table, parameterMarks(columns))
                                   .toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_insert, nullptr) !=
            SQLITE_OK)
            fail();
    }
    ~SqliteInsert() { sqlite3_finalize(m_insert); }
    SqliteInsert(const SqliteInsert&) = delete;
    SqliteInsert& operator=(const SqliteInsert&) = delete;

    // The texts are bound in place: `values` must live until the row is written.
    void add(const QVariantList& values) {
        // Null values bind as NULL, and QString values bind as UTF-16 without a copy. Doubles bind
        // as doubles, and every other type binds as its toLongLong value.
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values[i];
            // SQLite numbers its parameters from 1, so value 0 binds to parameter 1.
            const int at = i + 1;
            int done = SQLITE_OK;
            if (v.isNull()) {
                done = sqlite3_bind_null(m_insert, at);
            } else if (v.typeId() == QMetaType::QString) {
                const auto* text = static_cast<const QString*>(v.constData());
                // The length is given in bytes, which is two per UTF-16 unit: a 5-unit text binds
                // 10 bytes.
                done = sqlite3_bind_text16(m_insert, at, text->utf16(), int(text->size() * 2),
                                           SQLITE_STATIC);
            } else if (v.typeId() == QMetaType::Double) {
                done = sqlite3_bind_double(m_insert, at, v.toDouble());
            } else {
                done = sqlite3_bind_int64(m_insert, at, v.toLongLong());
            }
            if (done != SQLITE_OK)
                fail();
        }
        const int stepped = sqlite3_step(m_insert);
        // The statement is reset before the result is checked, so it can take the next row even
        // after a failed step.
        sqlite3_reset(m_insert);
        if (stepped != SQLITE_DONE)
            fail();
    }

private:
    [[noreturn]] void fail() { throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db))); }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
};

namespace {

// The number of records one cached page holds in pageOf.
constexpr qint64 kPageRows = 200;

// Text and date columns take their type from the dialect, while numbers and integers get fixed SQL
// types.
QString typeOf(const SqlDialect& dialect, ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Text:
            return dialect.columnType(QStringLiteral("TEXT"));
        case ColumnKind::Date:
            return dialect.columnType(QStringLiteral("DATE"));
        case ColumnKind::Number:
            return QStringLiteral("DOUBLE PRECISION");
        case ColumnKind::Integer:
            return QStringLiteral("BIGINT");
    }
    return {};
}

}  // namespace

StagedRecords::StagedRecords(const QSqlDatabase& db, const QString& name,
                             const RecordLayout& layout)
    : m_db(db), m_name(name), m_layout(layout) {
    // Dropping first replaces a table left under the same name.
    drop();
    const SqlDialect dialect = SqlDialect::forDatabase(db);
    // SQLite keeps the rows in the order of an INTEGER PRIMARY KEY, without an index beside.
    const bool sqlite = dialect.engine() == SqlDialect::Engine::SQLite;
    QStringList columns = {QStringLiteral("IMPORT_SEQ %1 PRIMARY KEY")
                               .arg(sqlite ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT")),
                           QStringLiteral("IMPORT_LINE BIGINT NOT NULL")};
    // These are the unquoted column names in table order, and the two import columns count toward
    // SqliteInsert's parameter count.
    QStringList names = {QStringLiteral("IMPORT_SEQ"), QStringLiteral("IMPORT_LINE")};
    for (const LayoutColumn& c : layout.columns()) {
        columns << sqlName(db, c.name) + QLatin1Char(' ') + typeOf(dialect, c.kind);
        names << c.name;
    }
    SqlQuery(
        db,
        QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(name, columns.join(QStringLiteral(", "))))
        .exec();
    if (sqlite)
        m_sqlite = std::make_unique<SqliteInsert>(db, name, int(names.size()));
    else
        m_writer = std::make_unique<BulkTableWriter>(db, name, names);
}

StagedRecords::~StagedRecords() {
    // An unfinished copy is abandoned before the table goes.
    abandon();
    // A destructor must not throw, so a VelmoraError from the drop is swallowed.
    try {
        drop();
    } catch (const VelmoraError&) {
        // Gone with the connection at the latest.
    }
}

void StagedRecords::drop() {
    SqlQuery(m_db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_name)).exec();
}

// Only the last row of `rows` is staged: a MemData of 3 rows stages row 2. Its IMPORT_SEQ is the
// count before the add, so the first record gets 0.
void StagedRecords::add(const MemData& rows, qint64 line) {
    const int row = rows.rowCount() - 1;
    QVariantList values;
    values.reserve(2 + m_layout.columnCount());
    values << m_rows << line;
    for (int c = 0; c < m_layout.columnCount(); ++c) {
        try {
            values << rows.storedValue(row, c);
        } catch (const ConversionError& e) {
            throw ConversionError(QStringLiteral("%1 (line %2, column %3)")
                                      .arg(e.message())
                                      .arg(line)
                                      .arg(m_layout.column(c).name));
        }
    }
    if (m_sqlite)
        m_sqlite->add(values);
    else
        m_writer->add(values);
    // The count grows only after the write succeeds, so a row that throws takes no IMPORT_SEQ.
    ++m_rows;
}

// finish() flushes the bulk copy, then releases both writers. After it, add() has no writer to
// use, so it must not be called again.
void StagedRecords::finish(const QString& column) {
    if (m_writer)
        m_writer->finish();
    abandon();
    SqlQuery(m_db, QStringLiteral("CREATE INDEX %1_key ON %1 (%2)").arg(m_name, column)).exec();
    // The server gathers no statistics of a temporary table by itself; without them it plans the
    // statements over it as if it were small.
    if (!m_sqlite && SqlDialect::forDatabase(m_db).engine() == SqlDialect::Engine::PostgreSQL)
        SqlQuery(m_db, QStringLiteral("ANALYZE %1").arg(m_name)).exec();
}

// Resetting a null pointer does nothing, so this can run more than once; the destructor relies on
// that.
void StagedRecords::abandon() {
    m_writer.reset();
    m_sqlite.reset();
}

MemData StagedRecords::page(qint64 from, qint64 count) const {
    // The range is half-open on IMPORT_SEQ: from 200 with a count of 200 reads records 200 to 399.
    return select(QStringLiteral("IMPORT_SEQ >= ? AND IMPORT_SEQ < ?"), {from, from + count});
}

// Each value binds to the next '?' in order. Fields are found by layout name, so the order of
// SELECT * does not matter, and IMPORT_SEQ and IMPORT_LINE are left out of the result.
MemData StagedRecords::select(const QString& condition, const QVariantList& values) const {
    SqlQuery q(
        m_db,
        QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY IMPORT_SEQ").arg(m_name, condition));
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    const QSqlRecord fields = q.record();
    QVector<int> fieldOf(m_layout.columnCount());
    for (int c = 0; c < m_layout.columnCount(); ++c)
        fieldOf[c] = fields.indexOf(m_layout.column(c).name);
    MemData rows(m_layout);
    while (q.next()) {
        const int row = rows.appendRow();
        for (int c = 0; c < m_layout.columnCount(); ++c)
            rows.setValue(row, c, exchangeValueOf(m_layout.column(c), q.value(fieldOf[c])));
    }
    return rows;
}

const MemData& StagedRecords::pageOf(qint64 row) const {
    // The page is reloaded only when the row falls outside it. Row 437 loads the page that starts
    // at 437 - 37 = 400, covering records 400 to 599.
    if (!m_page || row < m_pageFrom || row >= m_pageFrom + m_page->rowCount()) {
        m_pageFrom = row - row % kPageRows;
        m_page = page(m_pageFrom, kPageRows);
    }
    return *m_page;
}

QVariant StagedRecords::value(qint64 row, const QString& column) const {
    const MemData& rows = pageOf(row);
    const qint64 at = row - m_pageFrom;
    // A row past the end of the records gives an invalid QVariant instead of reading out of range.
    return at < rows.rowCount() ? rows.value(int(at), column) : QVariant();
}

QString StagedRecords::text(qint64 row, const QString& column) const {
    const MemData& rows = pageOf(row);
    const qint64 at = row - m_pageFrom;
    return at < rows.rowCount() ? rows.text(int(at), column) : QString();
}

}  // namespace velmora::exchange
