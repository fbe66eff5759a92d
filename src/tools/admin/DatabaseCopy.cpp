#include "DatabaseCopy.h"

#include "NewDatabase.h"

#include "platform/BulkTableWriter.h"
#include "platform/DatabaseLocation.h"
#include "platform/Errors.h"
#include "platform/SortKeys.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiSort.h"
#include "platform/Transaction.h"
#include "records/Database.h"
#include "records/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace velmora {

namespace {

// The tables of the schema, in schema order.
QStringList schemaTables(const QSqlDatabase& db) {
    static const QRegularExpression table(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const QString& sql : Database::schema(db))
        if (const QRegularExpressionMatch m = table.match(sql); m.hasMatch())
            tables << m.captured(1);
    return tables;
}

// The table's columns as the database names them, in table order.
QStringList columnsOf(const QSqlDatabase& db, const QString& table) {
    SqlQuery q(db, SqlDialect::forDatabase(db).columnTypes());
    q.bind(table).exec();
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString();
    if (columns.isEmpty())
        throw DbError(QStringLiteral("no table %1").arg(table));
    return columns;
}

qint64 rowCount(const QSqlDatabase& db, const QString& table) {
    return scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(sqlName(db, table)))
        .toLongLong();
}

// A new database holds rows in its reference tables only.
void requireNoData(const QSqlDatabase& to, const QStringList& tables) {
    const QStringList reference = Database::seedTables() << db::schema_version::table;
    for (const QString& table : tables) {
        if (reference.contains(table, Qt::CaseInsensitive))
            continue;
        if (const qint64 n = rowCount(to, table); n > 0)
            throw DbError(QStringLiteral("the target already holds data (%1 rows in %2); copy "
                                         "into a new file or an empty database")
                              .arg(n)
                              .arg(table));
    }
}

qint64 copyTable(const QSqlDatabase& from, const QSqlDatabase& to, const QString& table) {
    const SqlDialect dialect = SqlDialect::forDatabase(to);
    const bool keyed = std::any_of(SortKeys::columns().begin(), SortKeys::columns().end(),
                                   [&](const SortedColumn& c) { return c.table == table; });
    if (keyed)
        for (const QString& sql : dialect.sortKeyTriggerEnabled(table, false))
            SqlQuery(to, sql).exec();
    SqlQuery(to, QStringLiteral("DELETE FROM %1").arg(sqlName(to, table))).exec();

    // The target's columns that the source has too, matched by name whatever their case.
    QHash<QString, QString> sourceNames;
    for (const QString& c : columnsOf(from, table))
        sourceNames.insert(c.toUpper(), c);
    QStringList columns, select;
    for (const QString& c : columnsOf(to, table)) {
        if (!sourceNames.contains(c.toUpper()))
            continue;
        columns << c;
        select << sqlName(from, sourceNames.value(c.toUpper()));
    }
    // Sort keys are made from their names here, whatever the source held.
    struct Key {
        int key, name;
    };
    const auto indexOf = [&columns](const QString& name) {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    QVector<Key> keys;
    for (const SortedColumn& c : SortKeys::columns())
        if (c.table == table && indexOf(c.key()) >= 0 && indexOf(c.column) >= 0)
            keys.append({indexOf(c.key()), indexOf(c.column)});

    BulkTableWriter writer(to, table, columns);
    QSqlQuery rows(from);
    rows.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT %1 FROM %2")
                            .arg(select.join(QLatin1Char(',')), sqlName(from, table));
    if (!rows.exec(sql))
        throw DbError(QStringLiteral("%1\n[%2]").arg(rows.lastError().text(), sql));
    const int n = int(columns.size());
    QVariantList row;
    row.resize(n);
    const QVariant noKey(QMetaType::fromType<QByteArray>());
    while (rows.next()) {
        for (int i = 0; i < n; ++i)
            row[i] = rows.value(i);
        for (const Key& k : keys) {
            const QVariant& name = row[k.name];
            row[k.key] = name.isNull() ? noKey : QVariant(thaiSortKey(name.toString()));
        }
        writer.add(row);
    }
    if (rows.lastError().isValid())
        throw DbError(QStringLiteral("%1\n[%2]").arg(rows.lastError().text(), sql));
    rows.finish();
    writer.finish();

    if (keyed)
        for (const QString& sql : dialect.sortKeyTriggerEnabled(table, true))
            SqlQuery(to, sql).exec();
    const qint64 copied = rowCount(to, table);
    const qint64 source = rowCount(from, table);
    if (copied != source || copied != writer.rows())
        throw DbError(QStringLiteral("%1 rows read, %2 written, %3 in the copy")
                          .arg(source)
                          .arg(writer.rows())
                          .arg(copied));
    return copied;
}

}  // namespace

QVector<TableCount> copyTables(const QSqlDatabase& from, const QSqlDatabase& to,
                               const CopyProgress& progress) {
    QStringList tables = schemaTables(to);
    tables.removeAll(db::schema_version::table
                         .text());  // the target is at the newest version, as the source now
    QVector<TableCount> counts;
    Transaction tx(to);
    requireNoData(to, tables);
    for (const QString& table : tables) {
        try {
            counts.append({table, copyTable(from, to, table)});
        } catch (const VelmoraError& e) {
            throw DbError(QStringLiteral("copying %1: %2").arg(table, e.message()));
        }
        if (progress)
            progress(counts.back());
    }
    tx.commit();
    // Fresh statistics for the planner: the tables have just been filled.
    SqlQuery(to, QStringLiteral("ANALYZE")).exec();
    return counts;
}

QVector<TableCount> copyDatabase(const QString& from, const QString& to,
                                 const CopyProgress& progress) {
    const DatabaseLocation source = DatabaseLocation::parse(from);
    const DatabaseLocation target = DatabaseLocation::parse(to);
    if (!source.isServer() && !QFileInfo::exists(source.path))
        throw FileError(QStringLiteral("%1 does not exist").arg(source.path));
    if (!target.isServer() && QFileInfo::exists(target.path))
        throw FileError(QStringLiteral("%1 already exists; copy into a new file").arg(target.path));
    const QString fromName = QStringLiteral("copy-from"), toName = QStringLiteral("copy-to");
    const auto close = qScopeGuard([&] {
        for (const QString& name : {fromName, toName}) {
            if (!QSqlDatabase::contains(name))
                continue;
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    });
    bool made = false;
    try {
        const QSqlDatabase fromDb = Database::open(from, fromName);
        const QSqlDatabase toDb = Database::open(to, toName);
        made = !target.isServer();
        return copyTables(fromDb, toDb, progress);
    } catch (...) {
        if (made) {
            QSqlDatabase::database(toName, false).close();
            removeDatabaseFile(target.path);
        }
        throw;
    }
}

}  // namespace velmora
