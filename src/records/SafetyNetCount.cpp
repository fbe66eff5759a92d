#include "SafetyNetCount.h"

#include "platform/Clock.h"
#include "platform/SqlQuery.h"

namespace velmora {

namespace {

QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

}  // namespace

QString SafetyNetCount::from() {
    return QStringLiteral("pap_tran JOIN pap_lab ON pap_lab.TR_NO = pap_tran.TR_NO");
}

SearchCondition SafetyNetCount::where(const SqlDialect& dialect, const SafetyNetCriteria& criteria,
                                      const QDate& today) {
    SearchCondition w(dialect);
    const int days = criteria.days;
    // The first day after the days allowed: follow-up dated before it is in time.
    const QString windowEnd =
        dialect.dateAfterDays(QStringLiteral("pap_lab.REPORT_DATE"), QStringLiteral("?"));
    w.add(QStringLiteral("(pap_lab.CATE IN ('200', '300') OR pap_lab.ADEQUACY = '030')"));
    w.add(QStringLiteral("pap_tran.ID_NO IS NOT NULL AND pap_tran.ID_NO <> ''"));
    w.add(QStringLiteral("pap_lab.REPORT_DATE IS NOT NULL AND pap_lab.REPORT_DATE <> ''"));
    // Listed from the day after the last allowed day.
    w.add(QStringLiteral("pap_lab.REPORT_DATE < ?"), {iso(today.addDays(-days))});
    if (criteria.from.isValid())
        w.add(QStringLiteral("pap_lab.REPORT_DATE >= ?"), {iso(criteria.from)});
    if (criteria.to.isValid())
        w.add(QStringLiteral("pap_lab.REPORT_DATE < ?"), {iso(criteria.to.addDays(1))});
    if (!criteria.unit.isEmpty())
        w.add(QStringLiteral("pap_tran.HOSPITAL_CODE = ?"), {criteria.unit});
    for (const char* table : {"refer_tran", "pap_activity"})
        w.add(QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 WHERE %1.ID_NO = pap_tran.ID_NO "
                             "AND %1.TR_DATE >= substr(pap_lab.REPORT_DATE, 1, 10) "
                             "AND %1.TR_DATE < %2)")
                  .arg(QLatin1String(table), windowEnd),
              {days + 1});
    w.add(QStringLiteral("NOT EXISTS (SELECT 1 FROM pap_tran next_tran "
                         "WHERE next_tran.ID_NO = pap_tran.ID_NO "
                         "AND next_tran.TR_NO <> pap_tran.TR_NO "
                         "AND next_tran.OBTAIN_DATE IS NOT NULL "
                         "AND (pap_tran.OBTAIN_DATE IS NULL "
                         "OR next_tran.OBTAIN_DATE > pap_tran.OBTAIN_DATE) "
                         "AND next_tran.OBTAIN_DATE < %1)")
              .arg(windowEnd),
          {days + 1});
    // Her latest result last: it reads her other results, the dearest of the checks, for the
    // fewest rows. Results reported on one day are told apart by their smears before their
    // numbers: a laboratory may report an earlier smear and a repeat together, and the number
    // says only which was typed last. A smear without a date sorts before any with one, so
    // that the order is total and every woman has exactly one latest result.
    w.add(QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM pap_tran later_tran "
        "JOIN pap_lab later_lab ON later_lab.TR_NO = later_tran.TR_NO "
        "WHERE later_tran.ID_NO = pap_tran.ID_NO "
        "AND later_lab.REPORT_DATE IS NOT NULL AND later_lab.REPORT_DATE <> '' "
        "AND (later_lab.REPORT_DATE, COALESCE(later_tran.OBTAIN_DATE, ''), later_lab.TRAN_NO) > "
        "(pap_lab.REPORT_DATE, COALESCE(pap_tran.OBTAIN_DATE, ''), pap_lab.TRAN_NO))"));
    return w;
}

qint64 SafetyNetCount::count(const QSqlDatabase& db, const SafetyNetCriteria& criteria,
                             const QDate& today) {
    const SearchCondition w =
        where(SqlDialect::forDatabase(db), criteria, today.isValid() ? today : Clock::today());
    SqlQuery q(
        db, QStringLiteral("SELECT COUNT(*) FROM ") + from() + QStringLiteral(" WHERE ") + w.sql());
    for (const QVariant& v : w.values())
        q.bind(v);
    q.exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

}  // namespace velmora
