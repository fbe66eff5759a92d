// The rows of a search read in a thread of their own, on a read-only connection of their own:
// the statement is started and its first rows read while the screen goes on (a list whose
// order needs every row sorted first takes its time there), and the rows after them come as
// quickly as from the screen's own cursor.
#pragma once

#include "OwnConnection.h"
#include "SearchQuery.h"

#include <QFuture>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>
#include <deque>
#include <memory>

class QThread;

namespace velmora {

class WorkerCursor {
public:
    // Starts `statement` and reads its first `firstRows` rows; `stop` stops it meanwhile.
    WorkerCursor(const QSqlDatabase& db, const SearchStatement& statement, qsizetype firstRows,
                 std::shared_ptr<ReadStop> stop);
    // Stops what is under way, closes the cursor and its connection in their thread, and ends
    // the thread.
    ~WorkerCursor();
    WorkerCursor(const WorkerCursor&) = delete;
    WorkerCursor& operator=(const WorkerCursor&) = delete;

    // Ready when the first rows are read (Done), or with why not: NoConnection also for a
    // merge read in windows (SearchStatement::mergeFrom), which the caller reads itself.
    QFuture<OwnRead> started() const { return m_started; }

    // Once started: the columns, and the rows one by one as RowCursor gives them. Throws
    // DbError.
    QSqlRecord record() const { return m_record; }
    bool next();
    QVariant value(int column) const { return m_row.value(column); }

    class Worker;

private:
    QThread* m_thread = nullptr;
    Worker* m_worker = nullptr;
    std::shared_ptr<ReadStop> m_stop;
    QFuture<OwnRead> m_started;
    QSqlRecord m_record;
    std::deque<QVector<QVariant>> m_rows;  // read ahead, not yet handed out
    bool m_ended = false;                  // the statement has no rows after m_rows
    QVector<QVariant> m_row;
};

}  // namespace velmora
