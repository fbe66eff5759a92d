// The pieces of SQL that differ between the engines, SQLite and PostgreSQL. Everything else
// the program writes is SQL that both accept.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <utility>

namespace velmora {

class SqlDialect {
public:
    enum class Engine { SQLite, PostgreSQL };

    static SqlDialect forDatabase(const QSqlDatabase& db);
    explicit SqlDialect(Engine engine) : m_engine(engine) {}

    Engine engine() const { return m_engine; }

    // Calendar year / month (1..12) of a date column holding ISO text.
    QString yearOf(const QString& expr) const;
    QString monthOf(const QString& expr) const;
    // The ISO date text (yyyy-MM-dd) `days` days after the date an ISO column holds; `days` is
    // an expression of whole days, usually a bound '?'.
    QString dateAfterDays(const QString& expr, const QString& days) const;
    // The whole number a text starts with, as SQLite's CAST reads it: leading blanks skipped,
    // 0 for a text that starts with no digit, NULL for NULL. PostgreSQL's CAST would instead
    // stop the statement at the first text that is not a number.
    QString integerOf(const QString& expr) const;

    // INSERT that replaces the row with the same key; one '?' per column.
    QString upsert(const QString& table, const QStringList& columns,
                   const QStringList& keyColumns) const;

    // The row's own id, for a join back to a row found by a narrower query in one statement.
    QString rowId(const QString& table) const;

    // Whether a list of `table` (joined to others) sorted by `orderBy` is better found as row
    // ids first (SearchStatement::keyFrom).
    bool sortsRowIdsFirst(const QString& orderBy, const QString& table) const;

    // `select` over the row ids `keySelect` of `keyFromWhere` ("<tables> WHERE <condition>")
    // sorted by `orderBy`, aliased `k` and joined by `rowFrom`, the rows coming out in that
    // order.
    QString rowsInKeyOrder(const QString& select, const QString& keySelect,
                           const QString& keyFromWhere, const QString& orderBy,
                           const QString& rowFrom) const;

    // A sort key at or above the first '?' and below the second. Keys are byte strings that
    // compare byte by byte.
    QString keyRange(const QString& keyColumn) const;

    // `expr` LIKE ? with Latin letters matching in either case.
    QString likeIgnoringCase(const QString& expr) const;

    // Statements that keep each key column of `table` equal to thai_sort_key() of its name
    // column (pairs of name and key) on every later write through this connection (SQLite), or
    // that clear the key of every new row and changed name for the program to key again
    // (PostgreSQL).
    QStringList sortKeyTriggers(const QString& table,
                                const QList<std::pair<QString, QString>>& nameAndKey) const;

    // PostgreSQL: a condition for the WHERE of the program's UPDATE of sort keys that tells the
    // sort-key triggers the keys are the program's own (kept), not another writer's (cleared).
    QString keyedByProgram() const;

    // PostgreSQL: a cursor of a reading connection, in a read-only transaction. The server
    // plans a cursor for its first rows; with `fewRows` it plans it for all of them, when the
    // condition keeps few rows and an index on it finds them fastest. The statements are run
    // one by one.
    QString readingTransaction() const;
    QStringList declareCursor(const QString& name, const QString& sql, bool fewRows) const;
    QString fetchFromCursor(const QString& name, int rows) const;
    QString closeCursor(const QString& name) const;

    // Statements that stop (or start again) the key-clearing trigger of `table` for a bulk load
    // that writes the keys itself, within the load's transaction. SQLite's triggers key a row
    // as the program does, so they stay.
    QStringList sortKeyTriggerEnabled(const QString& table, bool enabled) const;

    // Connect options of a second connection to the same database that only reads.
    QString readOnlyOptions() const;

    // A statement of the schema as this engine takes it. The schema is written once; on
    // PostgreSQL its column types become columnType()'s and its indexes order as orderBy() does.
    QString schemaStatement(const QString& sql) const;
    // A declared column type on this engine, so that both engines hold, compare and return the
    // same values: BLOB becomes bytea; DATE (ISO text, as every date travels) stays text of the
    // widest date form; texts compare byte by byte.
    QString columnType(const QString& declared) const;
    QString blobType() const;

    // The terms of an ORDER BY (columns with an optional DESC) with NULL first in ascending
    // order and last in descending order, as SQLite sorts them.
    QString orderBy(const QString& terms) const;

    // Statements run on every new connection.
    QStringList sessionSetup() const;

    // The number of tables the database holds; whether table ? exists (0 or 1).
    QString tableCount() const;
    QString tableExists() const;
    // Columns `name` and `type` (as declared, upper case) of table ?, in table order.
    QString columnTypes() const;
    // The names of the views.
    QString viewNames() const;
    // Drops one view; PostgreSQL drops the views built on it with it.
    QString dropView(const QString& name) const;

    // SQLite keeps each table, index and view as the statement that made it; a column's type
    // is changed by making the table again from them.
    // PRAGMA table_info of `table` (quoted): name, type, notnull, dflt_value, pk.
    QString columnDetails(const QString& table) const;
    // The statement that made table ?.
    QString tableDefinition() const;
    // name and sql of every index and view.
    QString indexAndViewDefinitions() const;
    // type, name and sql of every view and of the indexes of table ?.
    QString viewAndIndexDefinitionsOf() const;

    // Changes a column's type in place; SQLite has no such statement (the table is rebuilt).
    QString alterColumnType(const QString& table, const QString& column, const QString& type) const;

    // Appended to a SELECT of one row that the transaction will change: other connections wait
    // for it until the transaction ends.
    QString forUpdate() const;

    // Whether a failure was a conflict with another connection (a lock not granted, a deadlock,
    // a serialization failure): the transaction may succeed when run again.
    bool isConflict(const QString& nativeErrorCode) const;

private:
    void sqliteOnly(const char* what) const;
    QStringList postgresSortKeyTriggers(const QString& table,
                                        const QList<std::pair<QString, QString>>& nameAndKey) const;

    Engine m_engine;
};

// `name` (of a table, view, column or type that the database holds, not one the program chose)
// as one quoted identifier of `db`'s engine, whatever characters it holds. PostgreSQL keeps
// the names the program writes without quotes in lower case, so there a plain name (letters,
// digits and '_') is that lower-case name.
QString sqlName(const QSqlDatabase& db, const QString& name);

}  // namespace velmora
