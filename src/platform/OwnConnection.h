// Reading the database in a worker thread, on a read-only connection of its own, so that the
// screen's thread goes on while a count is made.
#pragma once

#include <QFuture>
#include <QSqlDatabase>
#include <functional>
#include <optional>

namespace velmora {

// Runs `count` in a worker thread on a read-only connection of its own to the database of
// `db`, opened for it and closed after it. Empty when that connection cannot be had (a database
// in memory, one that does not open) or `count` throws a DbError: the caller then counts on its
// own connection, where the error is shown as it would be anyway.
QFuture<std::optional<qint64>> countOnOwnConnection(
    const QSqlDatabase& db, std::function<qint64(const QSqlDatabase&)> count);

}  // namespace velmora
