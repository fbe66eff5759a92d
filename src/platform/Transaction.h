// RAII transaction: rolls back unless commit() was reached, however the scope is left.
// Nested use on one connection becomes a savepoint, so a routine that needs atomicity can
// open its own transaction whether or not its caller already has one.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace velmora {

class Transaction {
public:
    explicit Transaction(const QSqlDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    void run(const QString& sql);

    QSqlDatabase m_db;
    QString m_savepoint;  // empty for the outermost transaction
    bool m_done = false;
};

}  // namespace velmora
