// Keys in a temporary table of one connection, numbered in their order (SEQ from 0): statements
// join it instead of carrying thousands of keys each.
#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace velmora::exchange {

class TempKeyTable {
public:
    // Makes the table `name` (SEQ, KEY_VALUE) anew with `keys`. Throws DbError.
    TempKeyTable(const QSqlDatabase& db, const QString& name, const QStringList& keys);
    ~TempKeyTable();
    TempKeyTable(const TempKeyTable&) = delete;
    TempKeyTable& operator=(const TempKeyTable&) = delete;

    const QString& name() const { return m_name; }
    // "(SELECT KEY_VALUE FROM <name>)", for "column IN ...".
    QString keys() const;

private:
    void drop();
    QSqlDatabase m_db;
    QString m_name;
};

}  // namespace velmora::exchange
