// Reading the database in a worker thread, on a read-only connection of its own, so that the
// screen's thread goes on while a count is made or a report is worked out; a read the user no
// longer wants is stopped on the database server or file itself.
#pragma once

#include <QFuture>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct sqlite3;
struct pg_cancel;

namespace velmora {

// Stops the statement a worker's connection is running: SQLite interrupts it, PostgreSQL
// cancels it on the server. Shared between the screen, which stops, and the worker, which lends
// its connection while it reads.
class ReadStop {
public:
    ReadStop() = default;
    ~ReadStop();
    ReadStop(const ReadStop&) = delete;
    ReadStop& operator=(const ReadStop&) = delete;

    // Any thread. The statement running now fails, and so does every later one on the
    // connection.
    void stop();
    bool stopped() const;

    // The worker, around its reading: lend the open connection, and take it back before it
    // closes.
    void attach(const QSqlDatabase& db);
    void detach();

private:
    mutable std::mutex m_mutex;
    bool m_stopped = false;
    sqlite3* m_file = nullptr;
    pg_cancel* m_server = nullptr;
};

// How a read on a connection of its own ended.
struct OwnRead {
    enum class Outcome {
        Done,          // the read ran through
        NoConnection,  // no connection of its own (a database in memory, one that does not open)
        Failed,        // the read threw a VelmoraError: its message and detail below
        Stopped,       // stopped through its ReadStop
    };
    Outcome outcome = Outcome::Done;
    QString message, detail;
};

// Runs `read` in a worker thread on a read-only connection of its own to the database of `db`,
// opened for it and closed after it; `stop` (when given) can stop it meanwhile.
QFuture<OwnRead> readOnOwnConnection(const QSqlDatabase& db,
                                     std::function<void(const QSqlDatabase&)> read,
                                     std::shared_ptr<ReadStop> stop = {});

// A count on a connection of its own. Empty when that connection cannot be had or the count
// throws a DbError: the caller then counts on its own connection, where the error is shown as
// it would be anyway.
QFuture<std::optional<qint64>> countOnOwnConnection(
    const QSqlDatabase& db, std::function<qint64(const QSqlDatabase&)> count);

}  // namespace velmora
