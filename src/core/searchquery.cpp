#include "searchquery.h"

#include "sqlquery.h"

namespace velmora {

void SearchCondition::add(const QString& sql, const QVariantList& values) {
    m_pieces << sql;
    m_values << values;
}

QString SearchCondition::prefixEnd(const QString& prefix) {
    // U+10FFFF sorts after every character in UTF-8 byte order (SQLite's BINARY collation), so
    // every text that starts with the prefix lies below this bound.
    return prefix + QString::fromUcs4(U"\U0010FFFF");
}

void SearchCondition::addPrefix(const QString& column, const QString& prefix) {
    add(QStringLiteral("%1 >= ? AND %1 < ?").arg(column), {prefix, prefixEnd(prefix)});
}

void SearchCondition::addDateRange(const QString& column, const QDate& from, const QDate& to) {
    add(QStringLiteral("%1 >= ? AND %1 < ?").arg(column), {dbDate(from), dbDate(to.addDays(1))});
}

QString SearchCondition::sql() const {
    QString text = QStringLiteral("0=0");
    for (const QString& piece : m_pieces) text += QStringLiteral(" AND ") + piece;
    return text;
}

QString SearchStatement::sql() const {
    if (!listSql.isEmpty())
        return listSql;
    if (!keyFrom.isEmpty()) {
        // The ids come from a subquery that keeps its own order: its LIMIT stops SQLite from
        // merging it into the join or dropping its ORDER BY, and CROSS JOIN keeps it the outer
        // loop, so the rows follow the ids one by one.
        QString keys =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(keySelect, keyFrom, where.sql());
        if (!orderBy.isEmpty())
            keys += QStringLiteral(" ORDER BY ") + orderBy;
        return QStringLiteral("SELECT %1 FROM (%2 LIMIT -1) k CROSS JOIN %3")
            .arg(select, keys, rowFrom);
    }
    QString text = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(select, from, where.sql());
    if (!orderBy.isEmpty())
        text += QStringLiteral(" ORDER BY ") + orderBy;
    return text;
}

QString SearchStatement::countSql() const {
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
        .arg(countFrom.isEmpty() ? from : countFrom, where.sql());
}

}  // namespace velmora
