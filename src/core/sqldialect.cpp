#include "sqldialect.h"

#include "errors.h"

#include <QSqlDriver>

namespace velmora {

SqlDialect SqlDialect::forDatabase(const QSqlDatabase& db) {
    if (db.driverName() == QLatin1String("QSQLITE"))
        return SqlDialect(Engine::SQLite);
    if (db.driverName() == QLatin1String("QPSQL"))
        return SqlDialect(Engine::PostgreSQL);
    throw DbError(QStringLiteral("no SQL dialect for the database driver %1").arg(db.driverName()));
}

void SqlDialect::unsupported(const char* what) const {
    throw DbError(QStringLiteral("%1 is not written for PostgreSQL yet").arg(QLatin1String(what)));
}

QString SqlDialect::yearOf(const QString& expr) const {
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral("CAST(EXTRACT(YEAR FROM CAST(%1 AS DATE)) AS INTEGER)").arg(expr);
    return QStringLiteral("CAST(substr(%1, 1, 4) AS INTEGER)").arg(expr);
}

QString SqlDialect::monthOf(const QString& expr) const {
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral("CAST(EXTRACT(MONTH FROM CAST(%1 AS DATE)) AS INTEGER)").arg(expr);
    return QStringLiteral("CAST(substr(%1, 6, 2) AS INTEGER)").arg(expr);
}

QString SqlDialect::upsert(const QString& table, const QStringList& columns,
                           const QStringList& keyColumns) const {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString values =
        QStringLiteral("(%1) VALUES (%2)")
            .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (m_engine == Engine::SQLite)
        return QStringLiteral("INSERT OR REPLACE INTO %1 %2").arg(table, values);
    QStringList updates;
    for (const QString& c : columns)
        if (!keyColumns.contains(c))
            updates << QStringLiteral("%1 = EXCLUDED.%1").arg(c);
    return QStringLiteral("INSERT INTO %1 %2 ON CONFLICT (%3) DO UPDATE SET %4")
        .arg(table, values, keyColumns.join(QStringLiteral(", ")),
             updates.join(QStringLiteral(", ")));
}

QString SqlDialect::rowId(const QString& table) const {
    // PostgreSQL rows have no lasting id of their own; its tables will need a key column.
    if (m_engine == Engine::PostgreSQL)
        unsupported("a row id");
    return table + QStringLiteral(".rowid");
}

QString SqlDialect::rowsInKeyOrder(const QString& select, const QString& keys,
                                   const QString& rowFrom) const {
    if (m_engine == Engine::PostgreSQL)
        unsupported("rows in the order of their keys");
    // The LIMIT stops SQLite from merging the subquery into the join or dropping its ORDER BY,
    // and CROSS JOIN keeps it the outer loop, so the rows follow the keys one by one.
    return QStringLiteral("SELECT %1 FROM (%2 LIMIT -1) k CROSS JOIN %3")
        .arg(select, keys, rowFrom);
}

QString SqlDialect::orderedUnionAll(const QString& first, const QString& second) const {
    if (m_engine == Engine::PostgreSQL)
        unsupported("a union in the order of its parts");
    // SQLite runs the parts of UNION ALL one after the other, each keeping its subquery's order.
    return QStringLiteral("SELECT * FROM (%1) UNION ALL SELECT * FROM (%2)").arg(first, second);
}

QString SqlDialect::keyRange(const QString& keyColumn) const {
    // A BLOB in SQLite and a bytea in PostgreSQL both compare as memcmp does.
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(keyColumn);
}

QString SqlDialect::likeIgnoringCase(const QString& expr) const {
    // SQLite's LIKE ignores the case of Latin letters already; PostgreSQL's keeps it.
    if (m_engine == Engine::PostgreSQL)
        return expr + QStringLiteral(" ILIKE ?");
    return expr + QStringLiteral(" LIKE ?");
}

QStringList SqlDialect::sortKeyTriggers(
    const QString& table, const QList<std::pair<QString, QString>>& nameAndKey) const {
    if (m_engine == Engine::PostgreSQL)
        unsupported("the sort-key triggers");
    QStringList sets, stale, watched;
    for (const auto& [name, key] : nameAndKey) {
        sets << QStringLiteral("%1 = thai_sort_key(NEW.%2)").arg(key, name);
        stale << QStringLiteral("NEW.%1 IS NOT thai_sort_key(NEW.%2)").arg(key, name);
        watched << name << key;
    }
    // Temporary triggers live in the connection, not in the file, so another program that
    // lacks thai_sort_key() can still write the tables. A writer that copied a row's key along
    // with other columns is put right as well.
    const QString body =
        QStringLiteral("WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
            .arg(stale.join(QStringLiteral(" OR ")), table, sets.join(QStringLiteral(", ")));
    return {QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_sort_keys_insert "
                           "AFTER INSERT ON main.%1 %2")
                .arg(table, body),
            QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_sort_keys_update "
                           "AFTER UPDATE OF %2 ON main.%1 %3")
                .arg(table, watched.join(QStringLiteral(", ")), body)};
}

QString SqlDialect::readOnlyOptions() const {
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral("options='-c default_transaction_read_only=on'");
    return QStringLiteral("QSQLITE_OPEN_READONLY");
}

namespace {

// Whether `quoted` is `name` between one pair of delimiters with the delimiter doubled inside.
bool quotesExactly(const QString& quoted, const QString& name) {
    if (quoted.size() < 2 || quoted.front().isLetterOrNumber() || quoted.back() != quoted.front())
        return false;
    const QChar delimiter = quoted.front();
    const QString inner = quoted.mid(1, quoted.size() - 2);
    return inner == QString(name).replace(delimiter, QString(2, delimiter));
}

}  // namespace

QString sqlName(const QSqlDatabase& db, const QString& name) {
    // A table name would be split at its dots, so every name is escaped as a field's. The
    // drivers hand back as it is a name that looks quoted already (one that begins or ends with
    // a quote, or holds brackets); a name read from a file is never quoted, so such a result is
    // replaced by the standard quoting, which both engines read.
    const QString escaped = db.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
    if (quotesExactly(escaped, name))
        return escaped;
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

}  // namespace velmora
