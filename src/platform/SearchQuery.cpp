/*
 * Builds the text and bound values of search statements. SearchCondition collects pieces and their
 * values in step. SearchStatement wraps them in a plain, key-ordered, merged or windowed
 * statement, and columnText formats a cell.
 */
#include "SearchQuery.h"
#include "SqlDialect.h"

#include "SqlQuery.h"
#include "ThaiCalendar.h"
#include "ThaiSort.h"

namespace velmora {

void SearchCondition::add(const QString& sql, const QVariantList& values) {
    // Pieces and values are appended in step, so the '?' of every piece meet their values in
    // order.
    m_pieces << sql;
    m_values << values;
}

// substr counts characters, so the length bound is the prefix's code points (toUcs4), not its
// UTF-16 units.
void SearchCondition::addNamePrefix(const QString& column, const QString& prefix) {
    const SortKeyRange range = thaiPrefixRange(prefix);
    const QString key = column + QStringLiteral("_SORT");
    // Every name has a key. Without a lower bound the database counts every name by reading
    // the tables through, not along the index.
    if (range.low.isEmpty())
        add(QStringLiteral("%1 IS NOT NULL").arg(key));
    else
        add(m_dialect.keyRange(key), {range.low, range.high});
    // The range also holds names that differ from the prefix only in tone marks, case or the
    // place of a leading vowel; the exact test on the name's beginning leaves them out.
    if (!prefix.isEmpty())
        add(QStringLiteral("lower(substr(%1, 1, ?)) = lower(?)").arg(column),
            {prefix.toUcs4().size(), prefix});
}

void SearchCondition::addDateRange(const QString& column, const QDate& from, const QDate& to) {
    // Stopping before the day after `to` keeps every time on that last day: a range up to the 31st
    // ends at < the 1st of the next month.
    add(QStringLiteral("%1 >= ? AND %1 < ?").arg(column), {dbDate(from), dbDate(to.addDays(1))});
    m_fewRows = true;
}

QString SearchCondition::sql() const {
    // Starting from 0=0 lets every piece follow " AND " and leaves a valid condition when none is
    // set.
    QString text = QStringLiteral("0=0");
    for (const QString& piece : m_pieces)
        text += QStringLiteral(" AND ") + piece;
    return text;
}

QString SearchStatement::sql() const {
    const SqlDialect& dialect = where.dialect();
    // The key-ordered form needs both keyFrom and orderBy; the dialect judges it on keyFrom's
    // first word, its first table.
    if (!keyFrom.isEmpty() && !orderBy.isEmpty() &&
        dialect.sortsRowIdsFirst(orderBy, keyFrom.section(QLatin1Char(' '), 0, 0)))
        return dialect.rowsInKeyOrder(select, keySelect,
                                      QStringLiteral("%1 WHERE %2").arg(keyFrom, where.sql()),
                                      orderBy, rowFrom);
    QString text = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(select, from, where.sql());
    if (!orderBy.isEmpty())
        text += QStringLiteral(" ORDER BY ") + where.dialect().orderBy(orderBy);
    return text;
}

void SearchStatement::mergeParts(const QStringList& parts) {
    mergeFrom = parts;
    listParts.clear();
    for (const QString& part : parts)
        listParts << QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                         .arg(select, part, where.sql(), where.dialect().orderBy(orderBy));
    mergeKeys.clear();
    // Merge keys are the ORDER BY columns split at commas and trimmed: "A, B" gives A and B.
    for (const QString& column : orderBy.split(QLatin1Char(',')))
        mergeKeys << column.trimmed();
}

QString SearchStatement::windowPart(int part, bool from, bool below) const {
    // Its '?' are bound after the condition's: the lower bound, then the upper, each only when
    // asked for. A part number past mergeFrom gives an empty table name.
    const QString key = mergeKeys.value(0);
    QString condition = where.sql();
    if (from)
        condition += QStringLiteral(" AND %1 >= ?").arg(key);
    if (below)
        condition += QStringLiteral(" AND %1 < ?").arg(key);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
        .arg(select, mergeFrom.value(part), condition, where.dialect().orderBy(orderBy));
}

QString SearchStatement::windowEnd(bool from) const {
    // Reads only the first order column of the first part; its '?' follow the condition's, first
    // the lower bound when `from` is set, then the OFFSET.
    const QString key = mergeKeys.value(0);
    QString condition = where.sql();
    if (from)
        condition += QStringLiteral(" AND %1 > ?").arg(key);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1 OFFSET ?")
        .arg(key, mergeFrom.value(0), condition, where.dialect().orderBy(key));
}

QString SearchStatement::countSql() const {
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
        .arg(countFrom.isEmpty() ? from : countFrom, where.sql());
}

QString columnText(const QVariant& value, bool date) {
    if (value.isNull())
        return {};
    if (date)
        return thaiDateShort(dateFromDb(value));
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // A whole double shows without decimals: 12.0 gives "12", while 12.5 stays "12.5".
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    return value.toString();
}

}  // namespace velmora
