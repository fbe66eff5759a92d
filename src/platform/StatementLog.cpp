/*
 * Keeps one process-wide listener pointer: each StatementLog swaps itself in when made and puts
 * back its predecessor when destroyed, so listeners nest.
 */
#include "StatementLog.h"

#include <QMutexLocker>
#include <atomic>

namespace velmora {

namespace {
std::atomic<StatementLog*> g_listener{nullptr};
}  // namespace

StatementLog::StatementLog() : m_previous(g_listener.exchange(this)) {}

StatementLog::~StatementLog() {
    g_listener.store(m_previous);
}

QStringList StatementLog::statements() const {
    const QMutexLocker lock(&m_mutex);
    return m_statements;
}

void StatementLog::note(const QString& sql) {
    StatementLog* listener = g_listener.load(std::memory_order_relaxed);
    if (!listener)
        return;
    const QMutexLocker lock(&listener->m_mutex);
    // The set keeps each statement once and makes a repeated note cost one lookup.
    if (listener->m_seen.contains(sql))
        return;
    listener->m_seen.insert(sql);
    listener->m_statements << sql;
}

}  // namespace velmora
