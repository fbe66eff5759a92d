/*
 * Loads a list of keys into a temporary table in one transaction through a BulkTableWriter,
 * numbering them from 0 in list order. The table is dropped again when the object is destroyed,
 * and keys() gives a subquery for use in IN clauses.
 */
#include "TempKeyTable.h"

#include "platform/BulkTableWriter.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"

namespace velmora::exchange {

TempKeyTable::TempKeyTable(const QSqlDatabase& db, const QString& name, const QStringList& keys)
    : m_db(db), m_name(name) {
    // Dropping first lets a table of the same name left on this connection be replaced instead of
    // making CREATE fail.
    drop();
    SqlQuery(db, QStringLiteral("CREATE TEMP TABLE %1 "
                                "(SEQ INTEGER PRIMARY KEY, KEY_VALUE VARCHAR(21) NOT NULL)")
                     .arg(name))
        .exec();
    Transaction tx(db);
    BulkTableWriter rows(db, name, {QStringLiteral("SEQ"), QStringLiteral("KEY_VALUE")});
    qsizetype seq = 0;
    for (const QString& key : keys)
        rows.add({seq++, key});
    rows.finish();
    tx.commit();
}

// A destructor must not throw, so a failed drop is swallowed.
TempKeyTable::~TempKeyTable() {
    try {
        drop();
    } catch (const VelmoraError&) {
        // Gone with the connection at the latest.
    }
}

QString TempKeyTable::keys() const {
    return QStringLiteral("(SELECT KEY_VALUE FROM %1)").arg(m_name);
}

void TempKeyTable::drop() {
    SqlQuery(m_db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_name)).exec();
}

}  // namespace velmora::exchange
