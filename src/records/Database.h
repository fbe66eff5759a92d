// The database: an SQLite file or a PostgreSQL database. Opening it (creating a missing or empty
// one from the schema and the shipped reference data), its schema version, and the steps that
// bring an older one up to date.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/SortKeys.h"

namespace velmora {

class Database {
public:
    static constexpr int kSchemaVersion = 8;
    static inline const QString kDefaultFile = QStringLiteral("pap.db");

    // Opens `location` (a file path or a postgresql:// URL, see DatabaseLocation) under
    // `connectionName`, creating the schema when the file is missing or the database empty and
    // migrating an older version. Throws DbError naming the location when it cannot be opened,
    // is not a database or is not one of ours; nothing is left half-made.
    static QSqlDatabase open(const QString& location,
                             const QString& connectionName = QStringLiteral("velmora"));

    // The schema's statements (tables, indexes, views, version) as `db`'s engine takes them.
    static QStringList schema(const QSqlDatabase& db);

    // Creates every table and view and loads the shipped reference data, in one transaction.
    static void create(const QSqlDatabase& db);

    static int version(const QSqlDatabase& db);
    static void migrate(const QSqlDatabase& db);

    // Brings the columns older files had narrower to the schema's widths; running it again changes
    // nothing.
    static void widenColumns(const QSqlDatabase& db);

    // Redeclares a column's type, rebuilding the table when the declared type differs.
    // Rows, indexes and views are kept. Returns false when the column already had the type.
    static bool redeclareColumn(const QSqlDatabase& db, const QString& table, const QString& column,
                                const QString& type);

    static QString declaredType(const QSqlDatabase& db, const QString& table,
                                const QString& column);

    // The names with a Thai sort key beside them (a column named as the name with "_SORT"), as
    // the schema has them.
    static QVector<SortedColumn> sortedColumns();

    // The seed tables and their files, in load order.
    static QStringList seedTables();
    static void loadSeed(const QSqlDatabase& db, const QString& table, const QString& csvText,
                         const QString& source);
};

}  // namespace velmora
