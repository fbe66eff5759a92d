#include "ExportSelection.h"

#include "platform/SqlQuery.h"
#include "records/Schema.h"

namespace velmora::exchange {

namespace {

const QString kTargetAges =
    QStringLiteral("AGE IN (SELECT FROM_AGE FROM pap_age WHERE TR_TYPE = 'PAP')");

}  // namespace

SearchStatement exportListStatement(const SqlDialect& dialect, const ExportSelection& selection,
                                    const QString& select) {
    const ExportTable& t = exchangeKind(selection.kind).exportTable;
    SearchStatement s{
        .select = select, .from = t.table, .where = SearchCondition(dialect), .orderBy = t.orderBy};
    SearchCondition& where = s.where;
    switch (selection.kind) {
        case ExchangeKind::Pap:
            if (selection.dateRange)
                where.addDateRange(QStringLiteral("pap_tran.OBTAIN_DATE"), selection.from,
                                   selection.to);
            else if (!selection.all)
                where.add(QStringLiteral("pap_tran.EXPORT_DATE IS NULL"));
            if (selection.targetGroupOnly)
                where.add(QStringLiteral("pap_tran.") + kTargetAges);
            where.add(QStringLiteral("pap_tran.HOSPITAL_CODE = ?"), {selection.unit});
            break;
        case ExchangeKind::Cyto:
            s.from = QStringLiteral("pap_lab LEFT JOIN pap_tran ON pap_lab.TR_NO = pap_tran.TR_NO");
            // The unit is the request's: the one that took the smear.
            where.add(QStringLiteral("pap_tran.HOSPITAL_CODE = ?"), {selection.unit});
            if (selection.dateRange)
                where.addDateRange(QStringLiteral("pap_lab.REPORT_DATE"), selection.from,
                                   selection.to);
            else if (!selection.all)
                where.add(QStringLiteral("pap_lab.EXPORT_DATE IS NULL"));
            if (selection.targetGroupOnly)
                where.add(QStringLiteral("pap_tran.") + kTargetAges);
            break;
        case ExchangeKind::Population:
        case ExchangeKind::Referral:
        case ExchangeKind::FollowUp:
            if (!selection.all)
                where.add(t.table + QStringLiteral(".EXPORT_DATE IS NULL"));
            break;
    }
    return s;
}

QStringList exportKeys(const QSqlDatabase& db, const ExportSelection& selection) {
    const ExportTable& t = exchangeKind(selection.kind).exportTable;
    const SearchStatement s = exportListStatement(SqlDialect::forDatabase(db), selection,
                                                  t.table + QLatin1Char('.') + t.key);
    SqlQuery q(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                       .arg(s.select, s.from, s.where.sql(), s.orderBy));
    for (const QVariant& v : s.values())
        q.bind(v);
    q.exec();
    QStringList keys;
    while (q.next())
        keys << q.value(0).toString();
    return keys;
}

}  // namespace velmora::exchange
