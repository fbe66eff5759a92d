/*
 * Keeps a sort-key column beside each registered name column, filled with thai_sort_key(). On
 * SQLite the key function is registered on each connection and the keys are written by SQL; on
 * PostgreSQL the program reads the names that lack a key and writes each key itself. use() must
 * run before install(), fill(), keepUp() and afterWrite(), which all iterate the registered
 * columns, and install() is what defines the function and triggers on a connection. keepUp()
 * checks SQLite's data_version so that it queries again only after the file has changed.
 */
#include "SortKeys.h"

#include "Errors.h"
#include "SharedFile.h"
#include "SqlDialect.h"
#include "SqlQuery.h"
#include "ThaiSort.h"
#include "Transaction.h"

#include <sqlite3.h>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>
#include <memory>
#include <vector>

namespace velmora {

namespace {

void thaiSortKeyFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    // A NULL name gives a NULL key, so the key column stays NULL wherever the name is NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(argv[0]));
    // The byte count is read after the UTF-16 text, and halving it gives the number of UTF-16 code
    // units.
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QByteArray key = thaiSortKey(QStringView(text, bytes / 2));
    // SQLITE_TRANSIENT makes SQLite copy the key, which is needed because the QByteArray goes away
    // when the function returns.
    sqlite3_result_blob(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

void registerOn(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("Thai name order needs an SQLite connection"));
    sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.constData());
    if (!sqlite)
        throw DbError(QStringLiteral("the database is not open"));
    SortKeys::registerFunction(sqlite);
}

using TableColumns = QVector<std::pair<QString, QVector<SortedColumn>>>;

// The sorted columns, and the same grouped by table in their order: grouped once, as every
// write of a server connection asks.
struct Registered {
    // byTable holds the same columns grouped by table. use() fills both fields together.
    QVector<SortedColumn> columns;
    TableColumns byTable;
};
Registered& registered() {
    static Registered list;
    return list;
}
const TableColumns& byTable() {
    return registered().byTable;
}

bool isServer(const QSqlDatabase& db) {
    return SqlDialect::forDatabase(db).engine() == SqlDialect::Engine::PostgreSQL;
}

// PostgreSQL: the program keys the rows of one table itself, one name at a time (every row
// that bears it). One question finds the names of all its name columns that lack their key;
// each key is written with the mark that tells the table's trigger it is the program's own.
// Tables and columns come from columns(), never from a user.
void keyByProgram(const QSqlDatabase& db, const QVector<SortedColumn>& columns, bool all) {
    // Without `all`, only rows whose key is still NULL are selected and updated.
    const auto unkeyed = [all](const SortedColumn& c) {
        return all ? QString() : QStringLiteral(" AND %1 IS NULL").arg(c.key());
    };
    QStringList parts;
    // For column 0, PERSON.FIRST_NAME, this builds "SELECT DISTINCT 0 AS WHICH, FIRST_NAME AS NAME
    // FROM PERSON WHERE FIRST_NAME IS NOT NULL AND FIRST_NAME_SORT IS NULL". WHICH tells which
    // column each name came from.
    for (int i = 0; i < columns.size(); ++i)
        parts << QStringLiteral(
                     "SELECT DISTINCT %1 AS WHICH, %2 AS NAME FROM %3 WHERE %2 IS NOT NULL%4")
                     .arg(i)
                     .arg(columns[i].column, columns[i].table, unkeyed(columns[i]));
    SqlQuery names(db, parts.join(QStringLiteral(" UNION ALL ")));
    names.exec();
    const QString mark = SqlDialect::forDatabase(db).keyedByProgram();
    std::vector<std::unique_ptr<SqlQuery>> updates(columns.size());
    while (names.next()) {
        const int i = names.value(0).toInt();
        const SortedColumn& c = columns[i];
        // Each column's UPDATE is prepared only when the first of its names arrives, and is then
        // reused for every later name of that column.
        if (!updates[i])
            updates[i] = std::make_unique<SqlQuery>(
                db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?%4 AND %5")
                        .arg(c.table, c.key(), c.column, unkeyed(c), mark));
        const QString name = names.value(1).toString();
        // One UPDATE keys every row that bears this name, so each distinct name is keyed once.
        updates[i]->bindAt(0, thaiSortKey(name)).bindAt(1, name).exec();
    }
}

// Set while the program writes keys, whose UPDATEs need no keying of their own.
thread_local bool keying = false;

}  // namespace

const QVector<SortedColumn>& SortKeys::columns() {
    return registered().columns;
}

void SortKeys::use(QVector<SortedColumn> columns) {
    TableColumns grouped;
    for (const SortedColumn& c : columns) {
        // Only neighbouring columns are merged: [A.x, A.z, B.y] gives two groups, but [A.x, B.y,
        // A.z] gives three, with A appearing twice.
        if (grouped.isEmpty() || grouped.back().first != c.table)
            grouped.append({c.table, {}});
        grouped.back().second << c;
    }
    registered() = {std::move(columns), std::move(grouped)};
}

void SortKeys::install(const QSqlDatabase& db) {
    const SqlDialect dialect = SqlDialect::forDatabase(db);
    const bool server = dialect.engine() == SqlDialect::Engine::PostgreSQL;
    // On SQLite the function is registered first, because the triggers created below call
    // thai_sort_key().
    if (!server)
        registerOn(db);
    // The server keeps its triggers: they are made again only when missing or different, so
    // that workstations starting together do not rewrite them under one another.
    QHash<QString, QString> present;
    if (server) {
        // Reads the source of every trigger function in the current schema, keyed by function
        // name, to compare with the function that would be written.
        SqlQuery q(db, QStringLiteral("SELECT p.proname, p.prosrc FROM pg_proc p "
                                      "JOIN pg_trigger t ON t.tgfoid = p.oid "
                                      "WHERE p.pronamespace = current_schema()::regnamespace"));
        q.exec();
        while (q.next())
            present.insert(q.value(0).toString(), q.value(1).toString());
    }
    for (const auto& [table, columns] : byTable()) {
        QList<std::pair<QString, QString>> nameAndKey;
        for (const SortedColumn& c : columns)
            nameAndKey.append({c.column, c.key()});
        const QStringList statements = dialect.sortKeyTriggers(table, nameAndKey);
        if (server) {
            const QString& function = statements.front();
            // The body is the text between the first and the last "$$" of the first statement.
            // When it matches the stored function named <table>_sort_keys, none of that table's
            // statements run.
            const qsizetype from = function.indexOf(QLatin1String("$$")) + 2;
            const QString body =
                function.mid(from, function.lastIndexOf(QLatin1String("$$")) - from);
            if (present.value(table + QStringLiteral("_sort_keys")) == body)
                continue;
        }
        for (const QString& sql : statements)
            SqlQuery(db, sql).exec();
    }
}

void SortKeys::fill(const QSqlDatabase& db, bool all) {
    if (isServer(db)) {
        keying = true;
        // The scope guard clears the flag even when a key UPDATE throws.
        const auto done = qScopeGuard([] { keying = false; });
        for (const auto& [table, columns] : byTable())
            keyByProgram(db, columns, all);
        return;
    }
    registerOn(db);
    for (const QString& sql : fillStatements(all))
        SqlQuery(db, sql).exec();
}

bool SortKeys::anyMissing(const QSqlDatabase& db) {
    // With no registered columns there is no key to miss, so no query is run.
    if (columns().isEmpty())
        return false;
    QStringList parts;
    for (const SortedColumn& c : columns())
        parts << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 IS NULL AND %3 IS NOT NULL)")
                     .arg(c.table, c.key(), c.column);
    // All columns are checked in a single query, with one EXISTS per column joined by OR.
    return scalar(db, QStringLiteral("SELECT CASE WHEN ") + parts.join(QStringLiteral(" OR ")) +
                          QStringLiteral(" THEN 1 ELSE 0 END"))
               .toInt() == 1;
}

void SortKeys::keepUp(const QSqlDatabase& db, bool look) {
    // The last data version of each connection whose names were all keyed.
    static QMutex mutex;
    static QHash<QString, qint64> keyedAt;
    const bool server = isServer(db);
    // On SQLite, a file open for reading only is never keyed. A server connection does not get
    // this check.
    if (!server && SharedFile::isReadOnly(db))
        return;
    try {
        qint64 version = -1;
        if (!server) {
            version = scalar(db, QStringLiteral("PRAGMA data_version")).toLongLong();
            const QMutexLocker lock(&mutex);
            // A version seen before means no connection has written since the last full keying, so
            // nothing is read. The -2 default never equals a real version, so a connection's first
            // call always looks.
            if (!look && keyedAt.value(db.connectionName(), -2) == version)
                return;
        }
        if (anyMissing(db)) {
            // While keys are filled, lock waits are off, so a busy file throws DbError at once
            // instead of waiting 30 s.
            const SharedFile::NoWait quick;
            Transaction tx(db);
            fill(db);
            tx.commit();
        }
        if (!server) {
            const QMutexLocker lock(&mutex);
            // The version is stored only after a keying succeeds. After a DbError the old version
            // stays, and the next call looks again.
            keyedAt.insert(db.connectionName(), version);
        }
    } catch (const DbError&) {
        // Another program is writing: the names are keyed at the next look.
    }
}

void SortKeys::afterWrite(const QSqlDatabase& db, const QString& table) {
    if (keying)
        return;
    keying = true;
    const auto done = qScopeGuard([] { keying = false; });
    // The table name is compared exactly as it is stored in the registered columns.
    for (const auto& [name, columns] : byTable())
        if (name == table)
            keyByProgram(db, columns, false);
}

void SortKeys::registerFunction(sqlite3* handle) {
    // DETERMINISTIC tells SQLite that equal inputs give equal keys, and INNOCUOUS lets triggers
    // and views call the function even when the schema is not trusted.
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function(handle, "thai_sort_key", 1, flags, nullptr, thaiSortKeyFunction,
                                nullptr, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)));
}

QStringList SortKeys::fillStatements(bool all) {
    QStringList statements;
    for (const SortedColumn& c : columns()) {
        QString sql =
            QStringLiteral("UPDATE %1 SET %2 = thai_sort_key(%3)").arg(c.table, c.key(), c.column);
        if (!all)
            sql += QStringLiteral(" WHERE %1 IS NULL AND %2 IS NOT NULL").arg(c.key(), c.column);
        statements << sql;
    }
    return statements;
}

}  // namespace velmora
