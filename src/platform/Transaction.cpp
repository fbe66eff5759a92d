/*
 * Keeps a per-connection count of open Transaction objects, so the first one on a connection
 * issues BEGIN and each nested one issues a SAVEPOINT named after the depth at which it opened.
 * commit() commits or releases, and the destructor rolls back whatever was not committed. Because
 * savepoint names repeat by depth, objects on one connection must end in the reverse order of
 * their creation.
 */
#include "Transaction.h"

#include "Errors.h"
#include "SqlQuery.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace velmora {

namespace {
// Open transactions per connection name; the program has a single thread.
QHash<QString, int>& depths() {
    static QHash<QString, int> map;
    return map;
}
}  // namespace

Transaction::Transaction(const QSqlDatabase& db) : m_db(db) {
    int& depth = depths()[m_db.connectionName()];
    if (depth == 0) {
        run(QStringLiteral("BEGIN"));
    } else {
        // The first nested level gets sp1 and the next gets sp2; a name is used again once its
        // level has ended.
        m_savepoint = QStringLiteral("sp%1").arg(depth);
        run(QStringLiteral("SAVEPOINT ") + m_savepoint);
    }
    // The count rises only after the statement has run, so a BEGIN or SAVEPOINT that throws leaves
    // the depth as it was.
    ++depth;
}

Transaction::~Transaction() {
    if (m_done)
        return;
    // The depth drops before the rollback runs, and the results of these statements are not
    // checked, so a failed rollback throws nothing from the destructor.
    --depths()[m_db.connectionName()];
    QSqlQuery q(m_db);
    if (m_savepoint.isEmpty()) {
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the savepoint's work but keeps the savepoint open, so RELEASE then
        // removes it from the outer transaction.
        q.exec(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        q.exec(QStringLiteral("RELEASE ") + m_savepoint);
    }
}

void Transaction::commit() {
    if (m_done)
        return;
    run(m_savepoint.isEmpty() ? QStringLiteral("COMMIT")
                              : QStringLiteral("RELEASE ") + m_savepoint);
    m_done = true;
    --depths()[m_db.connectionName()];
}

void Transaction::run(const QString& sql) {
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throwDatabaseError(m_db, q.lastError(), sql);
}

}  // namespace velmora
