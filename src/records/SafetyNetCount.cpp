#include "SafetyNetCount.h"

#include "HpvTriage.h"
#include "platform/Clock.h"
#include "platform/OwnConnection.h"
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

SearchCondition SafetyNetCount::hpvWhere(const SqlDialect& dialect,
                                         const SafetyNetCriteria& criteria, const QDate& today) {
    SearchCondition w(dialect);
    QStringList steps;
    for (const QString& code : hpv::openStepCodes())
        steps << QLatin1Char('\'') + code + QLatin1Char('\'');
    w.add(QStringLiteral("hpv_tran.NEXT_STEP IN (%1)").arg(steps.join(QStringLiteral(", "))));
    // Listed from the day after its day.
    w.add(QStringLiteral("hpv_tran.NEXT_DUE < ?"), {iso(today)});
    if (criteria.from.isValid())
        w.add(QStringLiteral("hpv_tran.REPORT_DATE >= ?"), {iso(criteria.from)});
    if (criteria.to.isValid())
        w.add(QStringLiteral("hpv_tran.REPORT_DATE < ?"), {iso(criteria.to.addDays(1))});
    if (!criteria.unit.isEmpty())
        w.add(QStringLiteral("hpv_tran.HOSPITAL_CODE = ?"), {criteria.unit});
    w.add(QStringLiteral("(hpv_tran.NEXT_STEP <> '%1' OR (NOT EXISTS (SELECT 1 FROM pap_tran "
                         "triage_tran WHERE triage_tran.HPV_TR_NO = hpv_tran.TR_NO) AND "
                         "NOT EXISTS (SELECT 1 FROM via_tran triage_via "
                         "WHERE triage_via.HPV_TR_NO = hpv_tran.TR_NO)))")
              .arg(hpv::stepCode(hpv::Step::Triage)));
    w.add(
        QStringLiteral("(hpv_tran.ID_NO IS NULL OR hpv_tran.ID_NO = '' OR NOT EXISTS "
                       "(SELECT 1 FROM hpv_tran later_hpv WHERE later_hpv.ID_NO = hpv_tran.ID_NO "
                       "AND (later_hpv.COLLECT_DATE > hpv_tran.COLLECT_DATE OR "
                       "(later_hpv.COLLECT_DATE = hpv_tran.COLLECT_DATE "
                       "AND later_hpv.TR_NO > hpv_tran.TR_NO))))"));
    const SearchCondition smear = where(dialect, criteria, today);
    w.add(QStringLiteral("(hpv_tran.ID_NO IS NULL OR hpv_tran.ID_NO = '' OR NOT EXISTS "
                         "(SELECT 1 FROM %1 WHERE pap_tran.ID_NO = hpv_tran.ID_NO AND %2))")
              .arg(from(), smear.sql()),
          smear.values());
    return w;
}

namespace {

qint64 countOf(const QSqlDatabase& db, const QString& from, const SearchCondition& w) {
    SqlQuery q(
        db, QStringLiteral("SELECT COUNT(*) FROM ") + from + QStringLiteral(" WHERE ") + w.sql());
    for (const QVariant& v : w.values())
        q.bind(v);
    q.exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

}  // namespace

qint64 SafetyNetCount::count(const QSqlDatabase& db, const SafetyNetCriteria& criteria,
                             const QDate& today) {
    const SqlDialect dialect = SqlDialect::forDatabase(db);
    const QDate day = today.isValid() ? today : Clock::today();
    return countOf(db, from(), where(dialect, criteria, day)) +
           countOf(db, QStringLiteral("hpv_tran"), hpvWhere(dialect, criteria, day));
}

QFuture<std::optional<qint64>> SafetyNetCount::countInBackground(const QSqlDatabase& db,
                                                                 const SafetyNetCriteria& criteria,
                                                                 const QDate& today) {
    // The day is read here: the clock belongs to the screen's thread.
    const QDate day = today.isValid() ? today : Clock::today();
    return countOnOwnConnection(
        db, [criteria, day](const QSqlDatabase& own) { return count(own, criteria, day); });
}

}  // namespace velmora
