/*
 * Writes many rows into one table by each engine's fast path. On SQLite it prepares a single
 * INSERT on the raw sqlite3 handle and binds and steps it for each row added. On PostgreSQL it
 * starts COPY FROM STDIN on the libpq connection, turns rows into COPY text lines in a buffer, and
 * sends the buffer in pieces of about a megabyte. When conflicting rows are to be skipped,
 * PostgreSQL rows go into a temporary staging table and are moved by INSERT ... ON CONFLICT DO
 * NOTHING in finish(). finish() ends the COPY; a writer destroyed before it cancels the COPY
 * instead.
 */
#include "BulkTableWriter.h"

#include "Errors.h"
#include "SqlDialect.h"
#include "SqlQuery.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>

namespace velmora {

namespace {

// COPY data goes to the server in pieces of about this size.
constexpr qsizetype kFlushBytes = 1 << 20;

// The driver's handle is a QVariant holding libpq's pointer. The type-name check makes the cast
// below valid and refuses any other driver.
PGconn* serverHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    // Qt names the handle's type by libpq's struct.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        throw DbError(QStringLiteral("the bulk copy needs a PostgreSQL connection"));
    // The variant stores the pointer itself, so constData points at a PGconn*.
    PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
    if (!conn)
        throw DbError(QStringLiteral("the database is not open"));
    return conn;
}

// As for PostgreSQL: the handle's type name must be sqlite3* before its stored pointer is read,
// and a null pointer means the file is closed.
sqlite3* fileHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("the bulk insert needs an SQLite connection"));
    sqlite3* file = *static_cast<sqlite3* const*>(handle.constData());
    if (!file)
        throw DbError(QStringLiteral("the database is not open"));
    return file;
}

// A value of another type as the driver writes it into an SQLite text.
QString textOf(const QVariant& value) {
    // A QDateTime becomes ISO text with milliseconds, a QTime becomes hh:mm:ss.zzz, and anything
    // else becomes its QVariant string.
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return value.toDateTime().toString(Qt::ISODateWithMs);
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
        default:
            return value.toString();
    }
}

// `text` as UTF-8 into `out`, which keeps its room from row to row. False for a text with a
// surrogate: SQLite's own conversion from UTF-16 decides what a lone one becomes.
bool encodeUtf8(std::string& out, QStringView text) {
    // Three bytes per UTF-16 unit is the worst case, because surrogates are refused and every
    // other unit needs at most three. For example, U+00E9 becomes C3 A9.
    out.resize(size_t(text.size()) * 3);
    char* to = out.data();
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            *to++ = char(c);
        } else if (c < 0x800) {
            *to++ = char(0xC0 | (c >> 6));
            *to++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xE000) {
            // One surrogate sends the whole text through bind_text16 instead.
            return false;
        } else {
            *to++ = char(0xE0 | (c >> 12));
            *to++ = char(0x80 | ((c >> 6) & 0x3F));
            *to++ = char(0x80 | (c & 0x3F));
        }
    }
    // Shrinks to the bytes written; the capacity stays for the next row.
    out.resize(size_t(to - out.data()));
    return true;
}

// Binds `value` as Qt's SQLite driver binds it, so that a row is stored alike whichever of the
// two wrote it. Bytes are bound where they are, a text in the file's UTF-8 from `scratch`: the
// row and the scratch outlive the statement's run.
int bindValue(sqlite3_stmt* stmt, int at, const QVariant& value, std::string& scratch) {
    // A null value binds NULL whatever its type.
    if (value.isNull())
        return sqlite3_bind_null(stmt, at);
    switch (value.typeId()) {
        case QMetaType::QByteArray: {
            // SQLITE_STATIC binds the row's own bytes, which stay alive until the step.
            const auto* bytes = static_cast<const QByteArray*>(value.constData());
            return sqlite3_bind_blob(stmt, at, bytes->constData(), int(bytes->size()),
                                     SQLITE_STATIC);
        }
        case QMetaType::Int:
        // A Bool binds as the integer 0 or 1.
        case QMetaType::Bool:
            return sqlite3_bind_int(stmt, at, value.toInt());
        case QMetaType::Double:
            return sqlite3_bind_double(stmt, at, value.toDouble());
        // A UInt may exceed int's range, so it binds as 64-bit.
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(stmt, at, value.toLongLong());
        case QMetaType::QString: {
            const auto* text = static_cast<const QString*>(value.constData());
            // Each column has its own scratch string in m_text, so every bound text is still
            // intact when the row is stepped.
            if (encodeUtf8(scratch, *text))
                return sqlite3_bind_text(stmt, at, scratch.data(), int(scratch.size()),
                                         SQLITE_STATIC);
            return sqlite3_bind_text16(stmt, at, text->utf16(), int(text->size() * sizeof(QChar)),
                                       SQLITE_STATIC);
        }
        // The converted text dies when this returns, so SQLITE_TRANSIENT makes SQLite copy it.
        default: {
            const QString text = textOf(value);
            return sqlite3_bind_text16(stmt, at, text.utf16(), int(text.size() * sizeof(QChar)),
                                       SQLITE_TRANSIENT);
        }
    }
}

// Escapes the characters COPY's text format treats specially, so a value cannot end a field or a
// row early. A tab inside a value becomes a backslash followed by t.
void appendEscaped(QByteArray& out, const QByteArray& text) {
    out.reserve(out.size() + text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out.append("\\\\", 2);
                break;
            case '\t':
                out.append("\\t", 2);
                break;
            case '\n':
                out.append("\\n", 2);
                break;
            case '\r':
                out.append("\\r", 2);
                break;
            default:
                out.append(c);
        }
    }
}

}  // namespace

BulkTableWriter::BulkTableWriter(const QSqlDatabase& db, const QString& table,
                                 const QStringList& columns, OnConflict onConflict)
    : m_db(db), m_table(table), m_columns(int(columns.size())) {
    QStringList names;
    for (const QString& c : columns)
        names << sqlName(db, c);
    const QString list = names.join(QLatin1Char(','));
    const bool skip = onConflict == OnConflict::Skip;
    // The engine decides the path; the SQLite branch returns before any COPY set-up.
    if (SqlDialect::forDatabase(db).engine() == SqlDialect::Engine::SQLite) {
        // The statement is run on the connection's handle: the driver's binding names each value
        // it binds (a text and a lookup), which costs more than SQLite's insert of the row.
        m_file = fileHandle(db);
        // One statement, with one parameter mark per column, is reused for every row.
        m_insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                          .arg(sqlName(db, table), list, parameterMarks(m_columns),
                               skip ? QStringLiteral(" ON CONFLICT DO NOTHING") : QString());
        const int code =
            sqlite3_prepare16_v2(m_file, m_insertSql.utf16(),
                                 int(m_insertSql.size() * sizeof(QChar)), &m_insert, nullptr);
        if (code != SQLITE_OK)
            failFile(code);
        // One scratch string per column, reused from row to row.
        m_text.resize(size_t(m_columns));
        return;
    }
    // COPY cannot pass over a row: the rows go into a temporary table first, and from there
    // into the table at finish() with the same rule as SQLite's.
    QString target = sqlName(db, table);
    // The staging name comes from the table's name. Any leftover table of that name is dropped
    // first, so CREATE cannot fail on it. LIKE copies the columns without the target's
    // constraints, so the staging table takes every row.
    if (skip) {
        m_staging = QStringLiteral("bulk_staging_") + table.toLower();
        SqlQuery(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_staging)).exec();
        SqlQuery(db, QStringLiteral("CREATE TEMP TABLE %1 (LIKE %2)").arg(m_staging, target))
            .exec();
        // %2 is used twice, so the same column list is named in the INSERT and the SELECT.
        m_finishSql = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ON CONFLICT DO NOTHING")
                          .arg(target, list, m_staging);
        target = m_staging;
    }
    PGconn* conn = serverHandle(db);
    const QByteArray sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(target, list).toUtf8();
    // Only PGRES_COPY_IN means the server is ready for data. Any other status is raised with the
    // server's message and the SQL.
    PGresult* result = PQexec(conn, sql.constData());
    const bool copying = PQresultStatus(result) == PGRES_COPY_IN;
    const QString error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    if (!copying)
        throw DbError(QStringLiteral("%1\n[%2]").arg(error, QString::fromUtf8(sql)));
    // m_conn is set only once COPY has started, so finish and the destructor touch the COPY only
    // when one is running.
    m_conn = conn;
    // The buffer is reserved at the flush size plus 64 KiB, so the row that crosses the threshold
    // rarely forces a reallocation.
    m_buffer.reserve(kFlushBytes + (64 << 10));
}

// sqlite3_finalize accepts a null statement. An unfinished COPY is ended with an error text, which
// makes the server abort it, and its results are drained so the connection can run further
// statements.
BulkTableWriter::~BulkTableWriter() {
    sqlite3_finalize(m_insert);
    if (!m_conn || m_finished)
        return;
    PQputCopyEnd(m_conn, "abandoned");
    while (PGresult* r = PQgetResult(m_conn))
        PQclear(r);
}

void BulkTableWriter::add(const QVariantList& row) {
    // A row of the wrong width, such as 4 values for 5 columns, throws before anything is counted
    // or written.
    if (row.size() != m_columns)
        throw DbError(QStringLiteral("%1: a row of %2 values for %3 columns")
                          .arg(m_table)
                          .arg(row.size())
                          .arg(m_columns));
    // m_rows counts the rows accepted; for a COPY without staging it becomes the written count.
    ++m_rows;
    if (m_insert) {
        insertRow(row);
        return;
    }
    for (int i = 0; i < m_columns; ++i) {
        if (i > 0)
            m_buffer.append('\t');
        appendCopyField(m_buffer, row[i]);
    }
    m_buffer.append('\n');
    // The buffer is sent once it reaches kFlushBytes.
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

void BulkTableWriter::insertRow(const QVariantList& row) {
    // SQLite's parameter indexes start at 1.
    for (int i = 0; i < m_columns; ++i)
        if (const int code = bindValue(m_insert, i + 1, row[i], m_text[size_t(i)]);
            code != SQLITE_OK)
            failFile(code);
    sqlite3_step(m_insert);
    // sqlite3_reset returns the error of the step just run, so checking it covers the step as
    // well.
    if (const int code = sqlite3_reset(m_insert); code != SQLITE_OK)
        failFile(code);
    // sqlite3_changes is 0 for a row skipped by ON CONFLICT DO NOTHING, so m_written counts only
    // the rows stored.
    m_written += sqlite3_changes(m_file);
}

// Raises the refusal as a statement the driver ran would (throwDatabaseError).
void BulkTableWriter::failFile(int code) {
    // Builds a QSqlError carrying SQLite's message and code, so the refusal looks like one from
    // Qt's driver.
    const QSqlError error(QStringLiteral("Unable to execute statement"),
                          QString::fromUtf8(sqlite3_errmsg(m_file)), QSqlError::StatementError,
                          QString::number(code));
    throwDatabaseError(m_db, error, m_insertSql);
}

void BulkTableWriter::finish() {
    // A second call does nothing. On SQLite every row is already stored, so finishing only marks
    // the writer done.
    if (m_finished)
        return;
    m_finished = true;
    if (!m_conn)
        return;
    flush();
    // A null error text ends the COPY normally; any return other than 1 is raised with the
    // connection's message.
    if (PQputCopyEnd(m_conn, nullptr) != 1)
        failServer(QStringLiteral("COPY end"));
    QString error;
    // Every pending result is drained, and the first failure's message is kept.
    while (PGresult* r = PQgetResult(m_conn)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && error.isEmpty())
            error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
    }
    if (!error.isEmpty())
        throw DbError(QStringLiteral("%1\n[COPY %2]").arg(error, m_table));
    // Clearing m_conn keeps the destructor from cancelling a COPY that has ended.
    m_conn = nullptr;
    // Without staging, every row sent was written.
    if (m_staging.isEmpty()) {
        m_written = m_rows;
        return;
    }
    SqlQuery moved(m_db, m_finishSql);
    moved.exec();
    // rowsAffected counts only the rows not skipped. For example, 100 staged rows with 3 conflicts
    // give 97. The staging table is dropped afterwards.
    m_written = moved.rowsAffected();
    SqlQuery(m_db, QStringLiteral("DROP TABLE %1").arg(m_staging)).exec();
}

void BulkTableWriter::flush() {
    if (m_buffer.isEmpty())
        return;
    // Anything other than 1 from PQputCopyData is raised with the connection's message. The buffer
    // is cleared only after a successful send.
    if (PQputCopyData(m_conn, m_buffer.constData(), int(m_buffer.size())) != 1)
        failServer(QStringLiteral("COPY data"));
    m_buffer.clear();
}

void BulkTableWriter::failServer(const QString& what) {
    const QString error = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    throw DbError(QStringLiteral("%1\n[%2 %3]").arg(error, what, m_table));
}

void BulkTableWriter::appendCopyField(QByteArray& out, const QVariant& value) {
    if (value.isNull()) {
        out.append("\\N", 2);
        return;
    }
    switch (value.typeId()) {
        case QMetaType::QByteArray:
            // bytea's hex form, its backslash escaped for COPY.
            out.append("\\\\x", 3);
            out.append(value.toByteArray().toHex());
            return;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            out.append(QByteArray::number(value.toLongLong()));
            return;
        case QMetaType::Double:
            // Seventeen digits give back the same double.
            out.append(QByteArray::number(value.toDouble(), 'g', 17));
            return;
        case QMetaType::Bool:
            // t and f are PostgreSQL's boolean input forms.
            out.append(value.toBool() ? 't' : 'f');
            return;
        default:
            // Every other type, dates and times included, is sent as its toString text in UTF-8
            // with COPY's escapes.
            appendEscaped(out, value.toString().toUtf8());
    }
}

}  // namespace velmora
