// Database faults on demand, written for the engine under test: a table that refuses writes,
// a table that is gone.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace velmora::test {

// A trigger `name` that refuses `event` ("INSERT", "UPDATE" or "DELETE") on `table` with
// `message`, only for the rows where `when` holds (an SQL condition on NEW or OLD) if given.
void refuseWrites(const QSqlDatabase& db, const QString& name, const QString& event,
                  const QString& table, const QString& message, const QString& when = {});
void allowWrites(const QSqlDatabase& db, const QString& name, const QString& table);

// Drops `table` and, on PostgreSQL, the views that read it.
void dropTable(const QSqlDatabase& db, const QString& table);

}  // namespace velmora::test
