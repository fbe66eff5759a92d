// The statements the program runs, as written with their '?' marks, handed to a listener while
// one is alive: SqlQuery and RowCursor note each. With no listener a note costs one atomic read.
// A test listens while it drives the program's paths and prepares what was gathered again, on a
// fresh database of each engine.
#pragma once

#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

namespace velmora {

class StatementLog {
public:
    // Listens until destroyed; a listener made meanwhile listens instead until it ends.
    StatementLog();
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    // The statements noted while listening, each once, in the order first seen.
    QStringList statements() const;

    static void note(const QString& sql);

private:
    StatementLog* m_previous;
    mutable QMutex m_mutex;
    QStringList m_statements;
    QSet<QString> m_seen;
};

}  // namespace velmora
