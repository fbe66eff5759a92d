// The pieces of SQL that differ between engines: SQLite today, PostgreSQL next. Everything
// else the program writes is SQL that both accept.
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

    // INSERT that replaces the row with the same key; one '?' per column.
    QString upsert(const QString& table, const QStringList& columns,
                   const QStringList& keyColumns) const;

    // The row's own id, for a join back to a row found by a narrower query.
    QString rowId(const QString& table) const;

    // `select` over the rows of `keys` (a query with its ORDER BY, aliased `k`) joined by
    // `rowFrom`, the rows coming out in the order of `keys`.
    QString rowsInKeyOrder(const QString& select, const QString& keys,
                           const QString& rowFrom) const;

    // `first`'s rows in their own order, then `second`'s in theirs; each query has an ORDER BY.
    QString orderedUnionAll(const QString& first, const QString& second) const;

    // A sort key at or above the first '?' and below the second. Keys are byte strings that
    // compare byte by byte.
    QString keyRange(const QString& keyColumn) const;

    // `expr` LIKE ? with Latin letters matching in either case.
    QString likeIgnoringCase(const QString& expr) const;

    // Statements that keep each key column of `table` equal to thai_sort_key() of its name
    // column (pairs of name and key) on every later write through this connection.
    QStringList sortKeyTriggers(const QString& table,
                                const QList<std::pair<QString, QString>>& nameAndKey) const;

    // Connect options of a second connection to the same database that only reads.
    QString readOnlyOptions() const;

private:
    [[noreturn]] void unsupported(const char* what) const;

    Engine m_engine;
};

// `name` (of a table, view, column or type that the file holds, not one the program chose)
// as one quoted identifier of `db`'s engine, whatever characters it holds.
QString sqlName(const QSqlDatabase& db, const QString& name);

}  // namespace velmora
