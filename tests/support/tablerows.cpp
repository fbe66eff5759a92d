/*
 * Inserts one row from a column-to-value map with bound values and reads one number from a query,
 * both through SqlQuery.
 */
#include "tablerows.h"

#include "platform/SqlQuery.h"

#include <QStringList>

namespace velmora::test {

void insertRow(const QSqlDatabase& db, const QString& table, const QVariantMap& row) {
    const QStringList columns = row.keys();
    const QStringList marks(columns.size(), QStringLiteral("?"));
    // Values are bound in the map's key order, which is the order of keys(), so each ? lines up
    // with its column.
    SqlQuery q(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (const QVariant& v : row)
        q.bind(v);
    q.exec();
}

int countRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    // Whatever the first column holds is converted with toInt.
    return scalar(db, sql, values).toInt();
}

}  // namespace velmora::test
