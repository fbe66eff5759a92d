/*
 * Runs a search statement on a cloned, read-only connection in a dedicated QThread. The
 * constructor queues the opening and the first read to a Worker that lives in that thread and
 * reports through the started() future. next() hands out read-ahead rows and, when they run out,
 * fetches another batch with a blocking call into the worker thread. The destructor signals the
 * ReadStop and queues the worker's teardown. m_record, m_rows and m_ended are written in the
 * worker thread before the future finishes and are read on the caller's thread afterwards.
 */
#include "WorkerCursor.h"

#include "Errors.h"
#include "RowCursor.h"
#include "SearchResult.h"
#include "SqlDialect.h"

#include <QPromise>
#include <QThread>
#include <atomic>

namespace velmora {

// Lives in the cursor's thread: its connection and RowCursor are used there only.
class WorkerCursor::Worker : public QObject {
public:
    QString connection;
    std::unique_ptr<RowCursor> cursor;
    std::shared_ptr<ReadStop> stop;

    // Reads up to `n` rows into `rows`; false when the statement has no more. Throws DbError.
    bool read(qsizetype n, std::deque<QVector<QVariant>>& rows) {
        const int columns = cursor->record().count();
        for (qsizetype k = 0; k < n; ++k) {
            // Returns false at the statement's end, so a call can add fewer than n rows; the rows
            // already added stay in `rows`.
            if (!cursor->next())
                return false;
            QVector<QVariant> values(columns);
            for (int i = 0; i < columns; ++i)
                values[i] = cursor->value(i);
            rows.push_back(std::move(values));
        }
        return true;
    }

    void close() {
        // The cursor is dropped before the connection is removed because it still uses it. The
        // cleared name lets a second call skip the removal.
        cursor.reset();
        if (stop)
            stop->detach();
        if (!connection.isEmpty()) {
            QSqlDatabase::database(connection, false).close();
            QSqlDatabase::removeDatabase(connection);
            connection.clear();
        }
    }
};

WorkerCursor::WorkerCursor(const QSqlDatabase& db, const SearchStatement& statement,
                           qsizetype firstRows, std::shared_ptr<ReadStop> stop)
    : m_stop(stop ? std::move(stop) : std::make_shared<ReadStop>()) {
    const QString file = db.databaseName();
    // A merge read in windows opens a statement per window, on the screen's connection.
    if (file.isEmpty() || file == QLatin1String(":memory:") || !statement.mergeFrom.isEmpty()) {
        // No worker thread is made here, so m_thread stays null, and started() is ready at once
        // with NoConnection.
        m_started = QtFuture::makeReadyFuture(OwnRead{OwnRead::Outcome::NoConnection, {}, {}});
        return;
    }
    m_thread = new QThread;
    m_worker = new Worker;
    m_worker->stop = m_stop;
    m_worker->moveToThread(m_thread);
    m_thread->start();

    // The promise is shared so that the queued lambda, which runs after this constructor has
    // returned, can still finish it.
    auto promise = std::make_shared<QPromise<OwnRead>>();
    m_started = promise->future();
    promise->start();
    const QString source = db.connectionName();
    const QString readOnly = SqlDialect::forDatabase(db).readOnlyOptions();
    Worker* worker = m_worker;
    // The screen reads m_record and the first rows only once started() is ready.
    QSqlRecord* record = &m_record;
    // These raw pointers into this object are written from the worker thread; when the destructor
    // runs on another thread, it waits for the thread before the members go.
    auto* rows = &m_rows;
    bool* ended = &m_ended;
    QMetaObject::invokeMethod(
        worker,
        [worker, promise, source, readOnly, statement, firstRows, record, rows, ended] {
            // The serial gives each clone a distinct connection name across all WorkerCursor
            // objects, for example velmora-cursor-1 and then velmora-cursor-2.
            static std::atomic<int> serial{0};
            OwnRead outcome{OwnRead::Outcome::NoConnection, {}, {}};
            worker->connection = QStringLiteral("velmora-cursor-%1").arg(++serial);
            QSqlDatabase own = QSqlDatabase::cloneDatabase(source, worker->connection);
            const QString options = own.connectOptions();
            // The read-only options are appended, after a semicolon, to any options the screen's
            // connection already has.
            own.setConnectOptions(options.isEmpty() ? readOnly
                                                    : options + QLatin1Char(';') + readOnly);
            // If the clone does not open, the outcome stays NoConnection.
            if (own.open()) {
                worker->stop->attach(own);
                try {
                    // A stop requested before this point skips the statement altogether.
                    if (!worker->stop->stopped()) {
                        worker->cursor =
                            statement.listParts.isEmpty()
                                ? std::make_unique<RowCursor>(own, statement.sql(),
                                                              statement.values(),
                                                              statement.where.keepsFewRows())
                                : std::make_unique<RowCursor>(
                                      own, statement.listParts, statement.values(),
                                      statement.mergeKeys, statement.where.keepsFewRows());
                        *record = worker->cursor->record();
                        *ended = !worker->read(firstRows, *rows);
                    }
                    // Done is set even when the statement was skipped because of a stop; the check
                    // below then turns it into Stopped.
                    outcome.outcome = OwnRead::Outcome::Done;
                } catch (const VelmoraError& e) {
                    outcome = {OwnRead::Outcome::Failed, e.message(), e.detail()};
                }
                // A stop overrides both Done and Failed, so a read that was cut short is not
                // reported as a fault.
                if (worker->stop->stopped())
                    outcome = {OwnRead::Outcome::Stopped, {}, {}};
            }
            // For every outcome except Done, the connection is closed here, and the later close in
            // the destructor finds the name already cleared.
            if (outcome.outcome != OwnRead::Outcome::Done)
                worker->close();
            promise->addResult(outcome);
            promise->finish();
        },
        Qt::QueuedConnection);
}

WorkerCursor::~WorkerCursor() {
    if (!m_thread)
        return;
    // Stopping first cuts short any statement the worker is running, so the teardown queued below
    // is reached soon.
    m_stop->stop();
    Worker* worker = m_worker;
    // After whatever the thread is doing, which the stop has cut short.
    QMetaObject::invokeMethod(
        worker,
        [worker] {
            worker->close();
            delete worker;
            // Quitting the thread's event loop from inside the thread lets the wait() below
            // return.
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // Destroyed on the worker thread itself, waiting could never end, so the thread object is
    // deleted once the thread has finished.
    if (QThread::currentThread() == m_thread) {
        QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        return;
    }
    m_thread->wait();
    delete m_thread;
}

bool WorkerCursor::next() {
    // More rows are fetched only when the read-ahead is empty and the statement has not yet been
    // seen to end.
    if (m_rows.empty() && !m_ended) {
        if (!m_thread)
            return false;
        std::optional<VelmoraError> failed;
        bool more = true;
        Worker* worker = m_worker;
        // BlockingQueuedConnection holds this thread until the worker has read the batch, which is
        // why the lambda may touch `failed`, `more` and m_rows by reference.
        QMetaObject::invokeMethod(
            worker,
            [worker, this, &failed, &more] {
                try {
                    // A worker whose cursor never opened reports no more rows instead of failing.
                    more = worker->cursor && worker->read(SearchResult::kBatch, m_rows);
                } catch (const VelmoraError& e) {
                    failed.emplace(e);
                }
            },
            Qt::BlockingQueuedConnection);
        // The error is caught in the worker thread and thrown again here, as a DbError, on the
        // caller's thread.
        if (failed)
            throw DbError(failed->message(), failed->detail());
        m_ended = !more;
    }
    if (m_rows.empty())
        return false;
    // The row moves into m_row, where value() reads it until the next call.
    m_row = std::move(m_rows.front());
    m_rows.pop_front();
    return true;
}

}  // namespace velmora
