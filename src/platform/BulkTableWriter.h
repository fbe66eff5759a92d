// Writes many rows into one table at once: one prepared INSERT on SQLite, COPY FROM STDIN on
// PostgreSQL. Rows go in as given, inside the caller's transaction; the table's triggers run
// as for any other writer, so the caller decides which of them may fire.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <string>
#include <vector>

typedef struct pg_conn PGconn;
struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

class BulkTableWriter {
public:
    enum class OnConflict {
        Fail,  // a row whose key is stored already fails the write
        Skip,  // such a row is passed over, the stored one kept
    };

    // `table` and `columns` are names of the database (quoted here). Throws DbError when the
    // database refuses them.
    BulkTableWriter(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                    OnConflict onConflict = OnConflict::Fail);
    // A copy not finished is abandoned: the server refuses it, and the transaction with it.
    ~BulkTableWriter();
    BulkTableWriter(const BulkTableWriter&) = delete;
    BulkTableWriter& operator=(const BulkTableWriter&) = delete;

    // One row, its values in the order of the columns. A null QVariant is NULL, a QByteArray a
    // BLOB/bytea. PostgreSQL may report a refused value only at finish().
    void add(const QVariantList& row);
    // Ends the write; throws DbError with the database's text when a row was refused.
    void finish();

    qint64 rows() const { return m_rows; }
    // Rows the table took (after finish() on PostgreSQL): rows() less those passed over.
    qint64 written() const { return m_written; }

    // A value as one field of COPY's text format: \N for NULL, a byte string as bytea hex, and
    // backslash, tab, newline and carriage return escaped.
    static void appendCopyField(QByteArray& out, const QVariant& value);

private:
    void insertRow(const QVariantList& row);
    [[noreturn]] void failFile(int code);
    void flush();
    [[noreturn]] void failServer(const QString& what);

    QSqlDatabase m_db;
    QString m_table;
    int m_columns = 0;
    qint64 m_rows = 0;
    qint64 m_written = 0;
    QString m_staging;    // PostgreSQL, passing over stored keys: the temporary table
    QString m_finishSql;  //   and the statement that moves its rows on
    bool m_finished = false;
    sqlite3* m_file = nullptr;         // SQLite: the connection's handle
    sqlite3_stmt* m_insert = nullptr;  //   and the prepared INSERT
    QString m_insertSql;
    std::vector<std::string> m_text;  //   and each column's text in UTF-8
    PGconn* m_conn = nullptr;         // PostgreSQL, while the COPY is open
    QByteArray m_buffer;
};

}  // namespace velmora
