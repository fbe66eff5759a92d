// Moving a whole database to another file or engine (velmora-admin copy-db): every table of
// the schema copied by column name, in one transaction, with the row counts compared.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <functional>

namespace velmora {

struct TableCount {
    QString table;
    qint64 rows = 0;
};

using CopyProgress = std::function<void(const TableCount&)>;

// Copies every table of the schema from `from` into `to`, both open (Database::open). `to` must
// hold nothing but the reference data of a new database, which the copy replaces. It all
// happens in one transaction on `to`: the rows are written, the sort keys made anew from their
// names, and each table's count compared with `from`'s; a failure undoes everything and raises
// DbError naming the table. `progress` hears of each table when it is copied.
QVector<TableCount> copyTables(const QSqlDatabase& from, const QSqlDatabase& to,
                               const CopyProgress& progress = {});

// Opens `from` (which must exist) and makes `to` (a new file, or an empty PostgreSQL database)
// with Database::open, then copyTables. A new file is removed again when the copy fails.
QVector<TableCount> copyDatabase(const QString& from, const QString& to,
                                 const CopyProgress& progress = {});

}  // namespace velmora
