/*
 * Produces the counts, breakdowns and request lists of the Pap analysis reports by SQL over the
 * requests (`pap_tran`), their results (`pap_lab`), chosen result items (`pap_lab_sub`), the
 * register (`pop_tran`) and the code tables. Every query shares one condition built from the run's
 * criteria by `where()`. `from()` decides whether the results are joined at all. Summary methods
 * return `SummaryTable` rows keyed by field name, with sums, totals and percentages; the two
 * `requestsOf` overloads turn a chosen summary row, or one of its items, back into a request list.
 * That list uses the select and joins of `requestStatement`. The report name (`m_run.reportName`)
 * chooses the branch taken for criteria text, staff roles and drill-downs.
 */
#include "PapAnalysis.h"

#include "RequestRows.h"

#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "platform/ThaiSort.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// True when the request's `ID_NO` also appears in `pop_tran`; it has no placeholders, so it adds
// no bound values.
const QString kInArea =
    QStringLiteral("EXISTS (SELECT 1 FROM pop_tran p WHERE p.ID_NO = pap_tran.ID_NO)");
// Puts each request in the PAP age band containing its `AGE`. A request whose age falls in no band
// drops out of every query that uses this join.
const QString kBandJoin = QStringLiteral(
    "JOIN pap_age a ON pap_tran.AGE >= a.FROM_AGE AND pap_tran.AGE <= a.TO_AGE "
    "AND a.TR_TYPE = 'PAP'");

// Runs `select ... WHERE <where>` + `tail` with the condition's values after `before`.
SqlQuery& runWhere(SqlQuery& q, const SearchCondition& where, const QVariantList& before = {},
                   const QVariantList& after = {}) {
    // Values are bound in the order their placeholders appear in the SQL: those before the WHERE
    // clause (such as a JOIN's), then the condition's, then any after it.
    for (const QVariant& v : before)
        q.bind(v);
    for (const QVariant& v : where.values())
        q.bind(v);
    for (const QVariant& v : after)
        q.bind(v);
    return q.exec();
}

// Returns 0 when the query yields no row.
qint64 countWhere(const QSqlDatabase& db, const QString& from, const SearchCondition& where) {
    SqlQuery q(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(from, where.sql()));
    runWhere(q, where);
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Requests with a result whose adequacy is `code`; no code: those without one.
void addAdequacy(SearchCondition& w, const QString& code) {
    // An empty code matches requests whose result row exists (`TRAN_NO` not null) but whose
    // adequacy is NULL or empty.
    if (code.isEmpty())
        w.add(
            QStringLiteral("pap_lab.TRAN_NO IS NOT NULL AND (pap_lab.ADEQUACY IS NULL OR "
                           "pap_lab.ADEQUACY = '')"));
    else
        w.add(QStringLiteral("pap_lab.ADEQUACY = ?"), {code});
}

// `column` is `code`; an empty code stands for empty and NULL alike.
void addCode(SearchCondition& w, const QString& column, const QString& code) {
    // `%1` appears twice, and `arg` fills both with the same column.
    if (code.isEmpty())
        w.add(QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column));
    else
        w.add(column + QStringLiteral(" = ?"), {code});
}

// The request has chosen item `code` of kind `type` (ADEQ_LIM, CATE_2) in its result.
void addChosenItem(SearchCondition& w, const char* type, const QString& code) {
    // Binds the kind, then the code, in placeholder order; only items flagged `'Y'` count.
    w.add(QStringLiteral("EXISTS (SELECT 1 FROM pap_lab_sub s WHERE s.TR_NO = pap_tran.TR_NO "
                         "AND s.CATE_TYPE = ? AND s.SELECT_FLAG = 'Y' AND s.CATE_SUB = ?)"),
          {QString::fromLatin1(type), code});
}

// Cut, not rounded, to two decimals; none when either count is 0.
QVariant cutPercent(qint64 n, qint64 base) {
    // A zero or negative count gives a null value, so the cell prints blank. Otherwise the share
    // is cut, not rounded: 2 of 3 gives trunc(6666.67) / 100 = 66.66, not 66.67.
    if (n <= 0 || base <= 0)
        return QVariant();
    return std::trunc(double(n) * 10000 / double(base)) / 100;
}

// A staff report's role: the column of its code and the code list it names.
struct StaffRole {
    // The SQL column that holds the staff member's code for this role.
    QString column;
    // The code list type, matched against `id_setup.ID_TYPE` when the codes are joined for names.
    QString type;
    QString lock;  // the role within LAB_CODE; empty for smear takers
};

// Only the reports `pap_list5` to `pap_list8` have a role; the nullopt result is how `staff` and
// `requestsOf` tell other reports apart. Smear takers (`pap_list5`) are read from the request
// itself, so their query need not join results.
std::optional<StaffRole> staffRole(const QString& report) {
    if (report == QLatin1String("pap_list5"))
        return StaffRole{
            QStringLiteral("pap_tran.PERFORM_CODE"), CodeLists::type(CodeListId::Perform), {}};
    if (report == QLatin1String("pap_list6"))
        return StaffRole{QStringLiteral("pap_lab.SCREENER_CODE"), CodeLists::type(CodeListId::Lab),
                         QStringLiteral("1")};
    if (report == QLatin1String("pap_list7"))
        return StaffRole{QStringLiteral("pap_lab.CYTO_CODE"), CodeLists::type(CodeListId::Lab),
                         QStringLiteral("2")};
    if (report == QLatin1String("pap_list8"))
        return StaffRole{QStringLiteral("pap_lab.PATHO_CODE"), CodeLists::type(CodeListId::Lab),
                         QStringLiteral("3")};
    return std::nullopt;
}

// Rows in the order of one of their fields (numbers by value, texts in Thai dictionary order),
// ties kept as they came.
void orderRows(QVector<SummaryRow>& rows, const QString& field) {
    // Compares as text in Thai sort order when either value is a string, otherwise as numbers,
    // where a null becomes 0. Being stable, a second sort keeps the first sort's order among ties.
    std::stable_sort(rows.begin(), rows.end(), [&](const SummaryRow& a, const SummaryRow& b) {
        const QVariant x = a.value(field), y = b.value(field);
        if (x.typeId() == QMetaType::QString || y.typeId() == QMetaType::QString)
            return thaiSortKey(x.toString()) < thaiSortKey(y.toString());
        return x.toDouble() < y.toDouble();
    });
}

}  // namespace

PapAnalysis::PapAnalysis(DataModule& dm, PapReportRun run) : m_dm(dm), m_run(std::move(run)) {}

// Referral and follow-up reports have their own criteria wording; every other report uses the Pap
// criteria text.
QString PapAnalysis::criteriaLine() const {
    if (m_run.reportName == QLatin1String("pap_refer"))
        return referralCriteriaText(m_dm, m_run.criteria);
    if (m_run.reportName == QLatin1String("pap_fu"))
        return followUpCriteriaText(m_dm, m_run.criteria);
    return papCriteriaText(m_dm, m_run.criteria);
}

QString PapAnalysis::from() const {
    // Results are joined only when a criterion reads them: a count of requests then reads
    // the requests alone.
    const PapCriteria& c = m_run.criteria;
    // Any criterion on reading status, lab hospital or readers needs the result columns. With all
    // of these empty and `allRead` set, only `pap_tran` is read.
    const bool results = !c.allRead || !c.labHospital.isEmpty() || !c.screener.isEmpty() ||
                         !c.cyto.isEmpty() || !c.patho.isEmpty();
    return results ? RequestRows::from() : db::pap_tran::table.text();
}

SearchCondition PapAnalysis::where() const {
    SearchCondition w(SqlDialect::forDatabase(m_dm.db()));
    addPapConditions(m_run.criteria, w);
    return w;
}

SearchStatement PapAnalysis::requestStatement() const {
    // Ordered by `TR_NO` so that repeated runs list the requests alike.
    return SearchStatement{.select = RequestRows::select(),
                           .from = RequestRows::from(),
                           .where = where(),
                           .orderBy = QStringLiteral("pap_tran.TR_NO")};
}

// `total` uses `from()`, which may skip the results join. `withResult` always joins the results,
// because its added condition reads `pap_lab`.
PapAnalysis::RequestCounts PapAnalysis::requestCounts() const {
    const SearchCondition w = where();
    RequestCounts c;
    c.total = countWhere(m_dm.db(), from(), w);
    // A copy is taken, so that the total keeps the plain condition.
    SearchCondition withResult = w;
    withResult.add(QStringLiteral("pap_lab.TRAN_NO IS NOT NULL"));
    c.withResult = countWhere(m_dm.db(), RequestRows::from(), withResult);
    return c;
}

// Maps a grid field to its ORDER BY text; an unknown field gives nullopt.
std::optional<QString> PapAnalysis::requestListOrder(const QString& field) {
    static const QHash<QString, QString> orders = {
        {db::pap_tran::PAP_NO, QStringLiteral("pap_tran.PAP_NO")},
        {db::pap_tran::HN_NO, QStringLiteral("pap_tran.HN_NO")},
        {db::pap_tran::AGE, QStringLiteral("pap_tran.AGE")},
        {QStringLiteral("full_pap"), QStringLiteral("pap_tran.TR_NO, pap_tran.MANUAL_NO")},
        // Names in Thai dictionary order.
        {QStringLiteral("full_name"),
         QStringLiteral("pap_tran.FIRST_NAME_SORT, pap_tran.LAST_NAME_SORT")},
        {QStringLiteral("changwat"), QStringLiteral("pap_tran.AREA_CODE")},
        {QStringLiteral("reason"),
         QStringLiteral("pap_tran.CHECKUP_SCR, pap_tran.CHECKUP_OTHER_DESC")},
        {QStringLiteral("adequacy_name"), QStringLiteral("pap_lab.ADEQUACY")},
        {QStringLiteral("result"), QStringLiteral("pap_lab.CATE")},
    };
    const auto it = orders.constFind(field);
    if (it == orders.cend())
        return std::nullopt;
    return *it;
}

SearchStatement PapAnalysis::requestList() const {
    SearchStatement s = requestStatement();
    // The run's order field, or `PAP_NO` when it is empty, is used as SQL text; `TR_NO` follows it
    // so that ties keep a fixed order.
    s.orderBy =
        (m_run.orderField.isEmpty() ? QStringLiteral("pap_tran.PAP_NO") : m_run.orderField) +
        QStringLiteral(", pap_tran.TR_NO");
    return s;
}

// For each age band it counts all matching requests and those whose woman is in the register, with
// `OUTGRP` as the rest. For example, 10 requests, 7 of them registered, give `MNUM` 10, `INGRP` 7
// and `OUTGRP` 3. `sumA` totals `INGRP` and `sumB` totals `OUTGRP`.
SummaryTable PapAnalysis::ageBands() const {
    const SearchCondition w = where();
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT a.FROM_AGE, a.TO_AGE, a.AGE_DESC, COUNT(*), "
                              "SUM(CASE WHEN %1 THEN 1 ELSE 0 END) "
                              "FROM %2 %3 WHERE %4 GROUP BY a.FROM_AGE, a.TO_AGE, a.AGE_DESC")
                   .arg(kInArea, from(), kBandJoin, w.sql()));
    runWhere(q, w);
    SummaryTable t;
    while (q.next()) {
        const qint64 all = q.value(3).toLongLong(), in = q.value(4).toLongLong();
        t.rows << SummaryRow{{db::pap_age::FROM_AGE, q.value(0).toDouble()},
                             {db::pap_age::TO_AGE, q.value(1).toDouble()},
                             {db::pap_age::AGE_DESC, q.value(2).toString()},
                             {QStringLiteral("MNUM"), all},
                             {QStringLiteral("INGRP"), in},
                             {QStringLiteral("OUTGRP"), all - in}};
        t.sumA += in;
        t.sumB += all - in;
    }
    // Rows go by lower age first, then by the chosen field when it differs. Because the sort is
    // stable, ties on that field stay in age order.
    orderRows(t.rows, db::pap_age::FROM_AGE);
    if (!m_run.orderField.isEmpty() && m_run.orderField != db::pap_age::FROM_AGE)
        orderRows(t.rows, m_run.orderField);
    return t;
}

SummaryTable PapAnalysis::ageBandsInArea() const {
    // Each woman of the area once, in the band of her youngest age among her requests that
    // meet the criteria. The requests are grouped on an expression of her ID, not on the ID
    // itself: the database then reads them in their stored order and sorts them, instead of
    // walking the ID index and fetching every request from another place; the register is
    // asked once per woman, not once per request.
    const SearchCondition w = where();
    // The women served, keyed by the lower bound of their band.
    QHash<double, qint64> served;
    {
        SqlQuery q(m_dm.db(),
                   QStringLiteral("SELECT a.FROM_AGE, COUNT(*) FROM (SELECT pap_tran.ID_NO || '' "
                                  "AS id, MIN(pap_tran.AGE) AS youngest FROM %1 WHERE %2 GROUP BY "
                                  "pap_tran.ID_NO || '') w JOIN pap_age a ON a.TR_TYPE = 'PAP' AND "
                                  "w.youngest >= a.FROM_AGE AND w.youngest <= a.TO_AGE WHERE "
                                  "EXISTS (SELECT 1 FROM pop_tran p WHERE p.ID_NO = w.id) "
                                  "GROUP BY a.FROM_AGE")
                       .arg(from(), w.sql()));
        runWhere(q, w);
        while (q.next())
            served.insert(q.value(0).toDouble(), q.value(1).toLongLong());
    }
    SummaryTable t;
    // The register's women per band, in one pass over the register.
    QHash<double, qint64> population;
    {
        // This query uses no criteria: the register's women are counted by their own `AGE` alone.
        SqlQuery q(m_dm.db(),
                   QStringLiteral("SELECT a.FROM_AGE, COUNT(*) FROM pop_tran p JOIN "
                                  "pap_age a ON a.TR_TYPE = 'PAP' AND p.AGE >= "
                                  "a.FROM_AGE AND p.AGE <= a.TO_AGE GROUP BY a.FROM_AGE"));
        q.exec();
        while (q.next())
            population.insert(q.value(0).toDouble(), q.value(1).toLongLong());
    }
    // The bands are walked from `pap_age` itself, so every band gets a row even when both of its
    // counts are zero.
    SqlQuery bands(m_dm.db(), QStringLiteral("SELECT FROM_AGE, TO_AGE, AGE_DESC FROM pap_age "
                                             "WHERE TR_TYPE = 'PAP' ORDER BY FROM_AGE"));
    bands.exec();
    while (bands.next()) {
        const double from = bands.value(0).toDouble(), to = bands.value(1).toDouble();
        // A band missing from either hash reads as 0.
        const qint64 women = served.value(from);
        const qint64 mpop = population.value(from);
        // The percentage stays null unless the band has register women. For example, 45 served of
        // 200 gives trunc(2250) / 100 = 22.5.
        SummaryRow row{{db::pap_age::FROM_AGE, from},
                       {db::pap_age::TO_AGE, to},
                       {db::pap_age::AGE_DESC, bands.value(2).toString()},
                       {QStringLiteral("MNUM"), women},
                       {QStringLiteral("mpop"), mpop},
                       {QStringLiteral("mpercent"), QVariant()}};
        // Cut, not rounded, to two decimals.
        if (mpop > 0)
            row[QStringLiteral("mpercent")] =
                std::trunc(double(women) * 10000 / double(mpop)) / 100;
        t.rows << row;
        // `sumA` totals the register and `sumB` the women served.
        t.sumA += mpop;
        t.sumB += women;
    }
    return t;
}

// NULL and empty reason codes form one group, shown as Checkup Screening. The share is taken of
// all matching requests and is not cut: 1 of 3 gives 33.333…
SummaryTable PapAnalysis::reasons() const {
    const SearchCondition w = where();
    SummaryTable t;
    t.totalCount = countWhere(m_dm.db(), from(), w);
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT COALESCE(pap_tran.CHECKUP_OTHER_CODE, ''), COUNT(*) "
                              "FROM %1 WHERE %2 "
                              "GROUP BY COALESCE(pap_tran.CHECKUP_OTHER_CODE, '')")
                   .arg(from(), w.sql()));
    runWhere(q, w);
    const CodeList& names = m_dm.codes().list(CodeListId::PapReason);
    while (q.next()) {
        const QString code = q.value(0).toString();
        const qint64 n = q.value(1).toLongLong();
        QString name = code.isEmpty() ? QStringLiteral("Checkup Screening") : names.desc(code);
        // A code missing from its list keeps its row, shown by its code.
        if (name.isEmpty())
            name = code;
        t.rows << SummaryRow{
            {QStringLiteral("code"), code},
            {QStringLiteral("MNUM"), n},
            {QStringLiteral("reason_full"), name},
            {QStringLiteral("mpercent"),
             t.totalCount > 0 ? QVariant(double(n) * 100 / double(t.totalCount)) : QVariant()}};
    }
    // Rows go by code, then by ascending count when the run asks for `MNUM`.
    orderRows(t.rows, QStringLiteral("code"));
    if (m_run.orderField == QLatin1String("MNUM"))
        orderRows(t.rows, QStringLiteral("MNUM"));
    return t;
}

// A report with no staff role gets an empty table.
SummaryTable PapAnalysis::staff() const {
    SummaryTable t;
    const std::optional<StaffRole> role = staffRole(m_run.reportName);
    if (!role)
        return t;
    const SearchCondition w = where();
    // Each code joined within its own role only.
    QVariantList joinValues{role->type};
    QString join =
        QStringLiteral("JOIN id_setup s ON s.ID_CODE = %1 AND s.ID_TYPE = ?").arg(role->column);
    // For lab staff the lock limits the join to codes of that role; smear takers have no lock.
    if (!role->lock.isEmpty()) {
        join += QStringLiteral(" AND s.ID_LOCK = ?");
        joinValues << role->lock;
    }
    // A reader's column lies in `pap_lab`, so the results are always joined for readers. The inner
    // join drops requests whose code is empty or missing from `id_setup`, so `sumA` can be smaller
    // than the number of requests.
    SqlQuery q(
        m_dm.db(),
        QStringLiteral("SELECT s.ID_CODE, s.ID_DESC, COUNT(*) FROM %1 %2 WHERE %3 "
                       "GROUP BY s.ID_CODE, s.ID_DESC")
            .arg(role->column.startsWith(QLatin1String("pap_lab.")) ? RequestRows::from() : from(),
                 join, w.sql()));
    runWhere(q, w, joinValues);
    while (q.next()) {
        const qint64 n = q.value(2).toLongLong();
        t.rows << SummaryRow{{QStringLiteral("code"), q.value(0).toString()},
                             {QStringLiteral("name"), q.value(1).toString()},
                             {QStringLiteral("MNUM"), n}};
        t.sumA += n;
    }
    // Rows go by name, then by ascending count when the run asks for `MNUM`.
    orderRows(t.rows, QStringLiteral("name"));
    if (m_run.orderField == QLatin1String("MNUM"))
        orderRows(t.rows, QStringLiteral("MNUM"));
    return t;
}

SummaryTable PapAnalysis::yearlySummary() const {
    SummaryTable t;
    // `reportYear` minus 543 gives the calendar year used for the obtain-date range, for example
    // 2567 gives 2024. Ages are still taken as the report year as given minus `BIRTH_YEAR`.
    const int year = m_run.reportYear - 543;
    const SqlDialect dialect = SqlDialect::forDatabase(m_dm.db());
    {
        // The women of the register in the target ages in the report year, each once.
        QString sql = QStringLiteral(
                          "SELECT COUNT(DISTINCT COALESCE(p.ID_NO, p.POP_NO)) FROM pop_tran p "
                          "JOIN pap_age a ON a.TR_TYPE = 'PAP' AND ? - %1 >= a.FROM_AGE AND ? - %1 "
                          "<= a.TO_AGE "
                          "WHERE p.BIRTH_YEAR IS NOT NULL AND p.BIRTH_YEAR <> ''")
                          .arg(dialect.integerOf(QStringLiteral("p.BIRTH_YEAR")));
        // The report year is bound twice, once for each age placeholder; the hospital value
        // follows, since its placeholder comes last.
        QVariantList values{m_run.reportYear, m_run.reportYear};
        if (!m_run.criteria.hospital.isEmpty()) {
            sql += QStringLiteral(" AND p.HOSPITAL_CODE = ?");
            values << m_run.criteria.hospital;
        }
        SqlQuery q(m_dm.db(), sql);
        for (const QVariant& v : values)
            q.bind(v);
        q.exec();
        t.totalCount = q.next() ? q.value(0).toLongLong() : 0;
    }
    // The report year's requests with an ID, in the register and in an age band, grouped per
    // woman. Each woman counts once, in the month of her latest obtain date: requests in March and
    // August count her under August.
    SearchCondition w = where();
    w.addDateRange(QStringLiteral("pap_tran.OBTAIN_DATE"), QDate(year, 1, 1), QDate(year, 12, 31));
    w.add(QStringLiteral("pap_tran.ID_NO IS NOT NULL"));
    w.add(kInArea);
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT MAX(pap_tran.OBTAIN_DATE) FROM %1 %2 WHERE %3 "
                                         "GROUP BY pap_tran.ID_NO")
                              .arg(from(), kBandJoin, w.sql()));
    runWhere(q, w);
    QMap<int, qint64> months;
    while (q.next())
        if (const QDate d = dateFromDb(q.value(0)); d.isValid())
            ++months[d.month()];
    // `QMap` gives the months in ascending order, and months with no women get no row. With no
    // target women the percentage is 0.0, not null.
    for (auto it = months.cbegin(); it != months.cend(); ++it) {
        t.rows << SummaryRow{
            {QStringLiteral("OB_YEAR"), year},
            {QStringLiteral("OB_MON"), it.key()},
            {QStringLiteral("CNT"), it.value()},
            {QStringLiteral("month_full"),
             thaiMonthName(it.key()) + QLatin1Char(' ') + QString::number(year + 543)},
            {QStringLiteral("percent"),
             t.totalCount > 0 ? double(it.value()) * 100 / double(t.totalCount) : 0.0}};
        t.sumA += it.value();
    }
    return t;
}

// Only requests with a result are counted. NULL and empty adequacy form one group, shown by the
// pending label when no name is found.
SummaryTable PapAnalysis::adequacy() const {
    SearchCondition w = where();
    w.add(QStringLiteral("pap_lab.TRAN_NO IS NOT NULL"));
    SummaryTable t;
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT COALESCE(pap_lab.ADEQUACY, ''), COUNT(*) FROM %1 "
                                         "WHERE %2 GROUP BY COALESCE(pap_lab.ADEQUACY, '')")
                              .arg(RequestRows::from(), w.sql()));
    runWhere(q, w);
    const CodeList& names = m_dm.codes().list(CodeListId::Adeq);
    while (q.next()) {
        const QString code = q.value(0).toString();
        const qint64 n = q.value(1).toLongLong();
        // A code missing from its list is shown by its code.
        QString name = code.isEmpty() ? QString() : names.desc(code);
        if (name.isEmpty())
            name = code.isEmpty() ? QStringLiteral("รอบันทึกผล") : code;
        t.rows << SummaryRow{{QStringLiteral("code"), code},
                             {QStringLiteral("adeq_full"), name},
                             {QStringLiteral("MNUM"), n}};
        t.sumA += n;
    }
    t.totalCount = t.sumA;  // every request with a result has one row
    for (SummaryRow& row : t.rows)
        row.insert(QStringLiteral("mpercent"),
                   cutPercent(row.value(QStringLiteral("MNUM")).toLongLong(), t.totalCount));
    orderRows(t.rows, QStringLiteral("code"));
    return t;
}

// When `code` is empty or "010", the breakdown counts presence items (rows typed A); any other
// code counts rejection reasons (rows typed C). Limitation items (rows typed B) are added for any
// non-empty code. The total adds up every item's count, so the shares are of items, not of
// requests.
SummaryTable PapAnalysis::adequacyBreakdown(const SummaryRow& row) const {
    const QString code = row.value(QStringLiteral("code")).toString();
    SearchCondition w = where();
    addAdequacy(w, code);
    // The presence items of the adequate code, the rejection reasons of the others.
    const bool presence = code.isEmpty() || code == QLatin1String("010");
    const QString column = presence ? QStringLiteral("pap_lab.ADEQUACY_PRESENCE")
                                    : QStringLiteral("pap_lab.ADEQUACY_REJECT");
    const CodeList& names = m_dm.codes().list(presence ? CodeListId::Pres : CodeListId::Reject);
    const CodeList& limits = m_dm.codes().list(CodeListId::Limit);
    SummaryTable t;
    // Each added row also raises `totalCount`; the percentages are set only after both queries
    // have run.
    auto add = [&](const QString& item, const char* type, const QString& desc, qint64 n) {
        t.rows << SummaryRow{{QStringLiteral("code"), item},
                             {QStringLiteral("TYPE_T"), QString::fromLatin1(type)},
                             {QStringLiteral("des"), desc},
                             {QStringLiteral("MNUM"), n}};
        t.totalCount += n;
    };
    {
        // NULL and empty item values form one group, shown by the unspecified label.
        SqlQuery q(m_dm.db(), QStringLiteral("SELECT COALESCE(%1, ''), COUNT(*) FROM %2 WHERE %3 "
                                             "GROUP BY COALESCE(%1, '') ORDER BY 1")
                                  .arg(column, RequestRows::from(), w.sql()));
        runWhere(q, w);
        while (q.next()) {
            const QString item = q.value(0).toString();
            QString desc = item.isEmpty() ? QStringLiteral("ไม่ระบุ") : names.desc(item);
            add(item, presence ? "A" : "C", desc.isEmpty() ? item : desc, q.value(1).toLongLong());
        }
    }
    // A request can have several limitation items chosen, and each of them is counted.
    if (!code.isEmpty()) {
        SqlQuery q(m_dm.db(),
                   QStringLiteral("SELECT s.CATE_SUB, COUNT(*) FROM %1 JOIN pap_lab_sub s ON "
                                  "s.TR_NO = pap_tran.TR_NO AND s.CATE_TYPE = 'ADEQ_LIM' AND "
                                  "s.SELECT_FLAG = 'Y' WHERE %2 GROUP BY s.CATE_SUB ORDER BY 1")
                       .arg(RequestRows::from(), w.sql()));
        runWhere(q, w);
        while (q.next()) {
            const QString item = q.value(0).toString();
            const QString desc = limits.desc(item);
            add(item, "B", desc.isEmpty() ? item : desc, q.value(1).toLongLong());
        }
    }
    for (SummaryRow& r : t.rows)
        r.insert(QStringLiteral("mpercent"),
                 cutPercent(r.value(QStringLiteral("MNUM")).toLongLong(), t.totalCount));
    t.sumA = t.totalCount;
    return t;
}

// The inner join with the `CATE` list drops results with no category, or with a category missing
// from the list.
SummaryTable PapAnalysis::categories() const {
    const SearchCondition w = where();
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT pap_lab.CATE, c.ID_DESC, COUNT(*) FROM %1 JOIN id_pap c ON "
                              "c.ID_TYPE = 'CATE' AND c.ID_CODE = pap_lab.CATE WHERE %2 "
                              "GROUP BY pap_lab.CATE, c.ID_DESC")
                   .arg(RequestRows::from(), w.sql()));
    runWhere(q, w);
    SummaryTable t;
    while (q.next()) {
        const qint64 n = q.value(2).toLongLong();
        t.rows << SummaryRow{{QStringLiteral("code"), q.value(0).toString()},
                             {QStringLiteral("DES"), q.value(1).toString()},
                             {QStringLiteral("MNUM"), n}};
        t.sumA += n;
    }
    // The base is the results counted in the rows, so that the shares add up to 100.
    t.totalCount = t.sumA;
    // A zero count gives a null share; the others are not cut.
    for (SummaryRow& row : t.rows) {
        const qint64 n = row.value(QStringLiteral("MNUM")).toLongLong();
        row.insert(QStringLiteral("mpercent"),
                   n > 0 && t.totalCount > 0 ? QVariant(double(n) * 100 / double(t.totalCount))
                                             : QVariant());
    }
    orderRows(t.rows, QStringLiteral("code"));
    return t;
}

SummaryTable PapAnalysis::categoryBreakdown(const SummaryRow& row) const {
    SearchCondition w = where();
    w.add(QStringLiteral("pap_lab.CATE = ?"), {row.value(QStringLiteral("code"))});
    // Counted per item code first, then named from the code list (an item not in the list is
    // left out): the results are read once, not once per item of the list.
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT s.CATE_SUB, COUNT(*) FROM %1 JOIN pap_lab_sub s ON "
                              "s.TR_NO = pap_tran.TR_NO AND s.CATE_TYPE = 'CATE_2' AND "
                              "s.SELECT_FLAG = 'Y' WHERE %2 GROUP BY s.CATE_SUB ORDER BY 1")
                   .arg(RequestRows::from(), w.sql()));
    runWhere(q, w);
    const CodeList& items = m_dm.codes().list(CodeListId::Cate100);
    SummaryTable t;
    while (q.next()) {
        const QString code = q.value(0).toString();
        // `find` skips any item code that is not in `Cate100`.
        if (!items.find(code))
            continue;
        const qint64 n = q.value(1).toLongLong();
        t.rows << SummaryRow{{QStringLiteral("code"), code},
                             {QStringLiteral("DES"), items.desc(code)},
                             {QStringLiteral("MNUM"), n}};
        // A request with two chosen items adds to both rows, so `totalCount` counts items, not
        // requests.
        t.totalCount += n;
    }
    for (SummaryRow& r : t.rows)
        r.insert(QStringLiteral("mpercent"),
                 cutPercent(r.value(QStringLiteral("MNUM")).toLongLong(), t.totalCount));
    t.sumA = t.totalCount;
    return t;
}

// Referrals and treatments are read from their own tables, where only the date range (unless all
// dates are chosen) and the hospital apply.
SearchCondition PapAnalysis::hospitalDates(const db::Column& date,
                                           const db::Column& hospital) const {
    const PapCriteria& c = m_run.criteria;
    SearchCondition w(SqlDialect::forDatabase(m_dm.db()));
    if (!c.allDates)
        w.addDateRange(date, c.dateFrom, c.dateTo);
    if (!c.hospital.isEmpty())
        w.add(hospital.text() + QStringLiteral(" = ?"), {c.hospital});
    return w;
}

// The run's order field, or the given date column when it is empty, then `TR_NO` for a fixed order
// among ties.
QString PapAnalysis::listOrder(const db::Column& first) const {
    return (m_run.orderField.isEmpty() ? first.text() : m_run.orderField) +
           QStringLiteral(", TR_NO");
}

SearchStatement PapAnalysis::referrals() const {
    namespace refer = db::refer_tran;
    return SearchStatement{.select = QStringLiteral("*"),
                           .from = refer::table,
                           .where = hospitalDates(refer::TR_DATE, refer::REFER_TO_HOS),
                           .orderBy = listOrder(refer::TR_DATE)};
}

SearchStatement PapAnalysis::treatments() const {
    namespace activity = db::pap_activity;
    return SearchStatement{.select = QStringLiteral("*"),
                           .from = activity::table,
                           .where = hospitalDates(activity::TR_DATE, activity::FU_HOSPITAL_CODE),
                           .orderBy = listOrder(activity::TR_DATE)};
}

std::optional<QString> PapAnalysis::referralOrder(const QString& field) {
    namespace refer = db::refer_tran;
    static const QHash<QString, QString> orders = {
        {QStringLiteral("full_name"), QStringLiteral("FIRST_NAME_SORT, LAST_NAME_SORT")},
        {QStringLiteral("id_text"), refer::ID_NO},
        {refer::REFER_TO_HOS_NAME, refer::REFER_TO_HOS_NAME},
        {refer::TR_DATE, refer::TR_DATE},
        {refer::REASON_NAME, refer::REASON_NAME},
    };
    const auto it = orders.constFind(field);
    return it == orders.cend() ? std::nullopt : std::optional<QString>(*it);
}

// `place`, `treat` and `sum_note` all order by `FU_HOSPITAL_NAME`.
std::optional<QString> PapAnalysis::treatmentOrder(const QString& field) {
    namespace activity = db::pap_activity;
    static const QHash<QString, QString> orders = {
        {QStringLiteral("full_name"), QStringLiteral("FIRST_NAME_SORT, LAST_NAME_SORT")},
        {QStringLiteral("id_text"), activity::ID_NO},
        {activity::TR_DATE, activity::TR_DATE},
        {QStringLiteral("place"), activity::FU_HOSPITAL_NAME},
        {QStringLiteral("treat"), activity::FU_HOSPITAL_NAME},
        {QStringLiteral("sum_note"), activity::FU_HOSPITAL_NAME},
    };
    const auto it = orders.constFind(field);
    return it == orders.cend() ? std::nullopt : std::optional<QString>(*it);
}

// The English locale groups the count with commas, for example 12345 becomes "12,345".
QString PapAnalysis::yearlyHeading(qint64 target) const {
    return m_run.reportTitle + QStringLiteral("  ") + targetWords() + QLatin1Char(' ') +
           QLocale(QLocale::English).toString(target) + QStringLiteral(" คน");
}

// Narrows the request list to one summary row. Age reports use the band's bounds, and
// `pap_list2_2` also requires the register. The reason report uses the reason code, and staff
// reports use the staff code. Any other report keeps the criteria alone. An empty code matches
// NULL and empty alike, as the grouping did.
SearchStatement PapAnalysis::requestsOf(const SummaryRow& row) const {
    SearchStatement s = requestStatement();
    SearchCondition& w = s.where;
    const QString report = m_run.reportName;
    if (report == QLatin1String("pap_list2") || report == QLatin1String("pap_list2_2")) {
        w.add(QStringLiteral("pap_tran.AGE >= ? AND pap_tran.AGE <= ?"),
              {row.value(db::pap_age::FROM_AGE), row.value(db::pap_age::TO_AGE)});
        if (report == QLatin1String("pap_list2_2"))
            w.add(kInArea);
    } else if (report == QLatin1String("pap_list4")) {
        const QString code = row.value(QStringLiteral("code")).toString();
        if (code.isEmpty())
            w.add(QStringLiteral(
                "(pap_tran.CHECKUP_OTHER_CODE IS NULL OR pap_tran.CHECKUP_OTHER_CODE = '')"));
        else
            w.add(QStringLiteral("pap_tran.CHECKUP_OTHER_CODE = ?"), {code});
    } else if (const std::optional<StaffRole> role = staffRole(report)) {
        const QString code = row.value(QStringLiteral("code")).toString();
        if (code.isEmpty())
            w.add(QStringLiteral("(%1 IS NULL OR %1 = '')").arg(role->column));
        else
            w.add(role->column + QStringLiteral(" = ?"), {code});
        // A reader's requests in the order of their results: found along the results' own
        // index, without sorting all of them first.
        if (role->column.startsWith(QLatin1String("pap_lab.")))
            s.orderBy = QStringLiteral("pap_lab.TRAN_NO");
    }
    return s;
}

// For `pap_list9`, rows typed B match the chosen limitation item; rows typed A match the presence
// column, and any other type the rejection column. For `pap_list10`, the item must be chosen
// within the row's category. Any other report keeps the criteria alone.
SearchStatement PapAnalysis::requestsOf(const SummaryRow& row, const SummaryRow& item) const {
    SearchStatement s = requestStatement();
    SearchCondition& w = s.where;
    const QString code = row.value(QStringLiteral("code")).toString();
    const QString sub = item.value(QStringLiteral("code")).toString();
    if (m_run.reportName == QLatin1String("pap_list9")) {
        addAdequacy(w, code);
        const QString type = item.value(QStringLiteral("TYPE_T")).toString();
        if (type == QLatin1String("B"))
            addChosenItem(w, "ADEQ_LIM", sub);
        else
            addCode(w,
                    type == QLatin1String("A") ? QStringLiteral("pap_lab.ADEQUACY_PRESENCE")
                                               : QStringLiteral("pap_lab.ADEQUACY_REJECT"),
                    sub);
    } else if (m_run.reportName == QLatin1String("pap_list10")) {
        // The item within its own category.
        w.add(QStringLiteral("pap_lab.CATE = ?"), {code});
        addChosenItem(w, "CATE_2", sub);
    }
    // Along the results' own index, like the readers' requests.
    s.orderBy = QStringLiteral("pap_lab.TRAN_NO");
    return s;
}

}  // namespace velmora
