// A prepared statement on the shared connection: values always travel as bound parameters,
// failures raise DbError with the driver's text (ConflictError when another connection was in
// the way), and columns are read by case-insensitive name. On PostgreSQL, a statement that
// adds or changes rows of a table with Thai sort keys keys them before exec() returns.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace velmora {

class SqlQuery {
public:
    SqlQuery(const QSqlDatabase& db, const QString& sql);

    SqlQuery& bind(const QVariant& value);               // next positional '?'
    SqlQuery& bindAt(int index, const QVariant& value);  // re-binds a positional value
    SqlQuery& exec();

    bool next() { return m_query.next(); }
    QVariant value(const QString& column) const;
    QVariant value(int index) const { return m_query.value(index); }
    QString text(const QString& column) const;  // NULL reads as the empty text
    // Column names as SQLite gives them for the schema's columns: PostgreSQL gives the names it
    // folded to lower case, which are given back in upper case.
    QSqlRecord record() const;
    // The current row as column -> value, the columns named as record() names them.
    QVariantMap row() const;
    int rowsAffected() const { return m_query.numRowsAffected(); }
    QSqlQuery& raw() { return m_query; }

private:
    QSqlQuery m_query;
    QSqlDatabase m_db;
    QString m_sql;
    bool m_server = false;  // a PostgreSQL connection: values go into the text at exec()
    QVariantList m_values;  // PostgreSQL's bound values
    int m_bound = 0;        // where the next bind() goes
};

// What the user reads of a database error: one line, in Thai for what a user can act on (a
// read-only file, a full disk, a damaged file, a lost connection), else the database's words.
QString databaseErrorMessage(const QSqlDatabase& db, const QSqlError& error);
// Raises `error` of a statement: ConflictError when another connection was in the way, else
// DbError with databaseErrorMessage() and, as its detail, the database's words and `sql`.
[[noreturn]] void throwDatabaseError(const QSqlDatabase& db, const QSqlError& error,
                                     const QString& sql = {});

// `sql` with each '?' outside quotes replaced by its value written as a literal by `db`'s
// driver (as PostgreSQL's driver writes the values of a prepared statement). Throws DbError
// when the values do not match the '?'s.
QString sqlWithLiterals(const QSqlDatabase& db, const QString& sql, const QVariantList& values);

// Moves to the first row of an executed query and gives it (empty when there is none).
QVariantMap firstRow(SqlQuery& q);

// Runs one statement with positional values and returns the first column of its first row
// (a null QVariant when there is none).
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// Dates travel as ISO text in the Christian era; these are the only conversions.
QVariant dbDate(const QDate& d);              // 'YYYY-MM-DD', NULL for a null date
QVariant dbDateTime(const QDateTime& dt);     // 'YYYY-MM-DD HH:MM:SS', NULL for a null value
QDate dateFromDb(const QVariant& v);          // date part of either form; null when NULL/empty
QDateTime dateTimeFromDb(const QVariant& v);  // midnight for a plain date

// Empty text is stored as NULL: the system treats the two alike.
QVariant textOrNull(const QString& s);
// `count` positional parameter marks for an IN list or a VALUES row: "?, ?, ?".
QString parameterMarks(qsizetype count);

}  // namespace velmora
