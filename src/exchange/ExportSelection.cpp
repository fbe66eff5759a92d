/*
 * Turns an ExportSelection into the search of its page. exportListStatement takes the FROM, WHERE
 * and ORDER BY from the kind's definition, and exportKeys runs it for the key column alone. The
 * first condition is either a date range (unit kinds only), rows never exported (EXPORT_DATE
 * null), or none when all is set; unit kinds then add the unit and, if asked, the target ages.
 */
#include "ExportSelection.h"

#include "platform/SqlQuery.h"

namespace velmora::exchange {

SearchStatement exportListStatement(const SqlDialect& dialect, const ExportSelection& selection,
                                    const QString& select) {
    const ExchangeKindDefinition& kind = exchangeKind(selection.kind);
    const ExportTable& t = kind.exportTable;
    SearchStatement s{.select = select,
                      .from = kind.exportSet.from.isEmpty() ? t.table : kind.exportSet.from,
                      .where = SearchCondition(dialect),
                      .orderBy = t.orderBy};
    SearchCondition& where = s.where;
    const std::optional<UnitSelection>& unit = kind.exportSet.unit;
    // The date range wins over all, and a kind without a unit ignores dateRange: a unit kind with
    // both set gets the range only.
    if (unit && selection.dateRange)
        where.addDateRange(unit->dateColumn, selection.from, selection.to);
    else if (!selection.all)
        where.add(t.table + QStringLiteral(".EXPORT_DATE IS NULL"));
    // The unit is always a condition for unit kinds, with all set too.
    if (unit) {
        if (selection.targetGroupOnly)
            where.add(unit->ageColumn +
                          QStringLiteral(" IN (SELECT FROM_AGE FROM pap_age WHERE TR_TYPE = ?)"),
                      {unit->targetAges});
        where.add(unit->unitColumn + QStringLiteral(" = ?"), {selection.unit});
    }
    return s;
}

QStringList exportKeys(const QSqlDatabase& db, const ExportSelection& selection) {
    const ExportTable& t = exchangeKind(selection.kind).exportTable;
    const SearchStatement s = exportListStatement(SqlDialect::forDatabase(db), selection,
                                                  t.table + QLatin1Char('.') + t.key);
    SqlQuery q(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                       .arg(s.select, s.from, s.where.sql(), s.orderBy));
    // Values are bound in the order the conditions were added: target ages, then unit.
    for (const QVariant& v : s.values())
        q.bind(v);
    q.exec();
    QStringList keys;
    while (q.next())
        keys << q.value(0).toString();
    return keys;
}

}  // namespace velmora::exchange
