/*
 * Runs a read on a worker thread against a clone of a named connection, with read-only options
 * added to its own. Another thread can stop it through a ReadStop they share. The worker lends the
 * open connection's native handle to the ReadStop, runs the read unless it is already stopped, and
 * takes the handle back before closing. It then reports an OwnRead outcome. countOnOwnConnection
 * builds on this and turns every outcome but Done into an empty optional.
 */
#include "OwnConnection.h"

#include "Errors.h"
#include "SqlDialect.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <QSqlDriver>
#include <QVariant>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>

namespace velmora {

ReadStop::~ReadStop() {
    detach();
}

void ReadStop::stop() {
    // The mutex keeps stop() from racing attach() and detach(), so the handles it uses are not
    // cleared or freed while it cancels.
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    if (m_file)
        sqlite3_interrupt(m_file);
    if (m_server) {
        char error[256];
        // The cancel's own error text is dropped; m_stopped is set either way, and the worker
        // checks it after the read.
        PQcancel(m_server, error, sizeof error);
    }
}

bool ReadStop::stopped() const {
    std::lock_guard lock(m_mutex);
    return m_stopped;
}

void ReadStop::attach(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    std::lock_guard lock(m_mutex);
    if (!handle.isValid())
        return;
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        m_file = *static_cast<sqlite3* const*>(handle.constData());
        // A stop() that came before the connection was lent is applied now, so the first statement
        // is interrupted as well.
        if (m_stopped && m_file)
            sqlite3_interrupt(m_file);
    } else if (qstrcmp(handle.typeName(), "pg_conn*") == 0) {
        if (PGconn* conn = *static_cast<PGconn* const*>(handle.constData()))
            m_server = PQgetCancel(conn);
    }
}

void ReadStop::detach() {
    std::lock_guard lock(m_mutex);
    m_file = nullptr;
    if (m_server)
        PQfreeCancel(m_server);
    m_server = nullptr;
}

QFuture<OwnRead> readOnOwnConnection(const QSqlDatabase& db,
                                     std::function<void(const QSqlDatabase&)> read,
                                     std::shared_ptr<ReadStop> stop) {
    const QString file = db.databaseName();
    // For an in-memory or unnamed database a clone would not reach the same data, so no worker is
    // started.
    if (file.isEmpty() || file == QLatin1String(":memory:"))
        return QtFuture::makeReadyFuture(OwnRead{OwnRead::Outcome::NoConnection, {}, {}});
    const QString source = db.connectionName();
    const QString readOnly = SqlDialect::forDatabase(db).readOnlyOptions();
    if (!stop)
        stop = std::make_shared<ReadStop>();
    return QtConcurrent::run([source, readOnly, read = std::move(read), stop]() {
        // Connection names are global to QSqlDatabase, so each worker takes a distinct name from
        // the shared serial.
        static std::atomic<int> serial{0};
        const QString name = QStringLiteral("velmora-read-%1").arg(++serial);
        OwnRead outcome{OwnRead::Outcome::NoConnection, {}, {}};
        {
            QSqlDatabase own = QSqlDatabase::cloneDatabase(source, name);
            const QString options = own.connectOptions();
            own.setConnectOptions(options.isEmpty() ? readOnly
                                                    : options + QLatin1Char(';') + readOnly);
            if (own.open()) {
                stop->attach(own);
                try {
                    if (!stop->stopped())
                        read(own);
                    outcome.outcome = OwnRead::Outcome::Done;
                } catch (const VelmoraError& e) {
                    outcome = {OwnRead::Outcome::Failed, e.message(), e.detail()};
                }
                stop->detach();
                // A statement cut short fails like any other: what the user stopped is not
                // an error to show.
                if (stop->stopped())
                    outcome = {OwnRead::Outcome::Stopped, {}, {}};
                own.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return outcome;
    });
}

QFuture<std::optional<qint64>> countOnOwnConnection(
    const QSqlDatabase& db, std::function<qint64(const QSqlDatabase&)> count) {
    auto n = std::make_shared<qint64>(0);
    return readOnOwnConnection(
               db, [n, count = std::move(count)](const QSqlDatabase& own) { *n = count(own); })
        .then([n](const OwnRead& read) {
            // The shared counter carries the value from the worker's lambda to this continuation;
            // only a Done read has run count().
            return read.outcome == OwnRead::Outcome::Done ? std::optional<qint64>(*n)
                                                          : std::optional<qint64>();
        });
}

}  // namespace velmora
