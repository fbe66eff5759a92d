/*
 * Computes the screening programme's indicators as one SummaryTable and lists the records behind
 * each figure. figures() builds the Pap smear rows from RecallList's coverage counts, a count of
 * read results and a scan of abnormal results, then appends hpvFigures(), which works out every
 * HPV row in one aggregate query built from hpvShare's denominator and numerator conditions.
 * membersOf turns a row (by its code) back into the statement listing its denominator or
 * numerator, reusing the same conditions. chart() turns the labelled rows into a bar chart. All of
 * them read only the run held in m_run.
 */
#include "ProgrammeIndicators.h"

#include "RequestRows.h"

#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/Schema.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Keys of each SummaryRow. figures, membersOf and chart all rely on them to read a row back.
const QString kCode = QStringLiteral("code");
const QString kDes = QStringLiteral("DES");
const QString kNum = QStringLiteral("NUM");
const QString kDen = QStringLiteral("DEN");
const QString kValue = QStringLiteral("VALUE");
const QString kReference = QStringLiteral("REFERENCE");

// The day a result counts from: its report date, or its smear date when it has none.
const QString kResultDay = QStringLiteral("COALESCE(pap_lab.REPORT_DATE, pap_tran.OBTAIN_DATE)");
// The categories counted as abnormal, while results() also admits 100. So positivity is 200 and
// 300 among 100, 200 and 300.
const QString kAbnormal = QStringLiteral("pap_lab.CATE IN ('200', '300')");
// Any referral of the same woman (matched by ID_NO) on or after the result's day, with no limit on
// how long after. Used as the Referred row's numerator.
const QString kReferredAfter =
    QStringLiteral(
        "EXISTS (SELECT 1 FROM refer_tran r WHERE r.ID_NO = pap_tran.ID_NO AND r.TR_DATE >= %1)")
        .arg(kResultDay);
const QString kTreatedAfter =
    QStringLiteral(
        "EXISTS (SELECT 1 FROM pap_activity x WHERE x.ID_NO = pap_tran.ID_NO AND x.TR_DATE >= %1)")
        .arg(kResultDay);

// `from` and the condition are pasted in and the condition's values bound in the order of its
// marks. A query that returns no row counts as 0.
qint64 countOf(DataModule& dm, const QString& from, const SearchCondition& w) {
    SqlQuery q(dm.db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(from, w.sql()));
    for (const QVariant& v : w.values())
        q.bind(v);
    q.exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

// A percentage, e.g. 45 of 60 gives 75.0. A denominator of 0 gives a null value, so the row's
// value stays empty instead of a made-up 0.
QVariant share(qint64 num, qint64 den) {
    return den > 0 ? QVariant(double(num) * 100 / double(den)) : QVariant();
}

// ---- the HPV DNA tests ----

using R = hpv::Result;

const QString kFromAge = db::pap_age::FROM_AGE;
const QString kToAge = db::pap_age::TO_AGE;

// hpv_tran.RESULT among `results`, the codes as the test stores them.
QString resultIn(std::initializer_list<R> results) {
    QStringList codes;
    for (R r : results)
        codes << QStringLiteral("'%1'").arg(hpv::resultCode(r));
    return QStringLiteral("hpv_tran.RESULT IN (%1)").arg(codes.join(QStringLiteral(", ")));
}

// A valid result is one the laboratory could read: negative, or positive for a high-risk type.
// Tests still pending (no result yet) and invalid samples are left out of positivity's
// denominator; the invalid rate counts the invalid ones among every test with a result.
const QString kHpvValid = resultIn({R::Negative, R::Hpv16, R::Hpv18, R::OtherHighRisk});
// The positive results are a subset of the valid ones, so positivity over kHpvValid never exceeds
// 100%.
const QString kHpvPositive = resultIn({R::Hpv16, R::Hpv18, R::OtherHighRisk});
// Everything with a result, invalid included: the invalid rate's denominator.
const QString kHpvAnyResult =
    resultIn({R::Negative, R::Hpv16, R::Hpv18, R::OtherHighRisk, R::Invalid});

// A test sent to colposcopy by the triage rule (HPV 16 or 18, an other-high-risk result after a
// recent one, or one whose triage smear or VIA was abnormal): the step HpvSteps keeps on every
// test, colposcopy still due or already referred.
const QString kHpvColposcopy =
    QStringLiteral("hpv_tran.NEXT_STEP IN ('%1', '%2')")
        .arg(hpv::stepCode(hpv::Step::Colposcopy), hpv::stepCode(hpv::Step::Referred));

// The day a test's follow-up counts from: its report date, or its collection date without one.
const QString kHpvDay = QStringLiteral("COALESCE(hpv_tran.REPORT_DATE, hpv_tran.COLLECT_DATE)");

// A record of hers: the test has a national ID and the record the same.
QString hers(const QString& alias) {
    // Tests without a national ID are excluded, so an empty ID never matches the empty IDs of
    // other records.
    return QStringLiteral("%1.ID_NO = hpv_tran.ID_NO AND hpv_tran.ID_NO <> ''").arg(alias);
}

// A condition with its values in the order of its marks.
struct Bound {
    QString sql;
    QVariantList values;
};

// `column` on or before the last of the follow-up days (a date-time on that day is inside).
Bound withinFollowDays(const SqlDialect& d, const QString& column) {
    // Compares against the day after the last follow-up day, so any time on the last day still
    // passes. With N follow days and a report on day D, the mark takes N + 1 and the bound is D +
    // N + 1. The days are bound as a value, not written into the SQL.
    return {QStringLiteral("%1 < %2").arg(column, d.dateAfterDays(kHpvDay, QStringLiteral("?"))),
            {ProgrammeIndicators::kHpvFollowDays + 1}};
}

// Any of `parts`, in brackets.
Bound anyOf(const QVector<Bound>& parts) {
    // The values are appended in the same order as the pieces, so the marks of the joined SQL
    // still line up.
    Bound b;
    QStringList pieces;
    for (const Bound& p : parts) {
        pieces << p.sql;
        b.values << p.values;
    }
    b.sql = QStringLiteral("(") + pieces.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    return b;
}

// A triage smear or VIA within the follow-up days: one that names the test, or one of hers
// taken on or after the day the sample was collected.
Bound triaged(const SqlDialect& d) {
    // pap_tran (alias t, dated by OBTAIN_DATE) and via_tran (alias v, dated by TR_DATE). Each
    // gives two EXISTS alternatives: linked to the test by HPV_TR_NO, or hers by national ID and
    // taken on or after collection. Both alternatives must also fall within the follow-up days,
    // giving four parts with one value each.
    const struct {
        QString table, alias, date;
    } records[] = {{db::pap_tran::table, QStringLiteral("t"), QStringLiteral("t.OBTAIN_DATE")},
                   {db::via_tran::table, QStringLiteral("v"), QStringLiteral("v.TR_DATE")}};
    QVector<Bound> parts;
    for (const auto& [table, alias, date] : records) {
        const Bound within = withinFollowDays(d, date);
        parts << Bound{QStringLiteral("EXISTS (SELECT 1 FROM %1 %2 WHERE %2.HPV_TR_NO = "
                                      "hpv_tran.TR_NO AND %3)")
                           .arg(table, alias, within.sql),
                       within.values};
        parts << Bound{QStringLiteral("EXISTS (SELECT 1 FROM %1 %2 WHERE %3 AND %4 >= "
                                      "hpv_tran.COLLECT_DATE AND %5)")
                           .arg(table, alias, hers(alias), date, within.sql),
                       within.values};
    }
    return anyOf(parts);
}

// A referral (or, with `activity`, a treatment or follow-up activity) of hers on or after the
// report date, within the follow-up days unless `anyDay`.
Bound referred(const SqlDialect& d, bool activity, bool anyDay) {
    // `activity` chooses pap_activity over refer_tran. The EXISTS bracket is left open so the
    // optional day limit can join it, and it is closed at the end. With anyDay the Bound has no
    // values.
    const QString table =
        activity ? QString(db::pap_activity::table) : QString(db::refer_tran::table);
    Bound b{QStringLiteral("EXISTS (SELECT 1 FROM %1 r WHERE %2 AND r.TR_DATE >= %3")
                .arg(table, hers(QStringLiteral("r")), kHpvDay),
            {}};
    if (!anyDay) {
        const Bound within = withinFollowDays(d, QStringLiteral("r.TR_DATE"));
        b.sql += QStringLiteral(" AND ") + within.sql;
        b.values << within.values;
    }
    b.sql += QStringLiteral(")");
    return b;
}

// An HPV row's tests: those of its denominator, and what its numerator asks of them besides.
struct HpvShare {
    // hpvFigures puts the numerator inside the denominator's CASE and membersOf ANDs them, so the
    // numerator only needs what it adds to the denominator.
    Bound denominator, numerator;
};

// The target age bands of the Pap smear (pap_age), each a row with its FROM_AGE and TO_AGE (NULL:
// no upper end) and AGE_DESC, youngest first.
QVector<SummaryRow> targetAgeBands(const QSqlDatabase& db) {
    // Only the PAP bands, ordered by their lower age. A NULL TO_AGE marks an open-ended band.
    SqlQuery q(db, QStringLiteral("SELECT FROM_AGE, TO_AGE, AGE_DESC FROM pap_age "
                                  "WHERE TR_TYPE = 'PAP' ORDER BY FROM_AGE"));
    q.exec();
    QVector<SummaryRow> bands;
    while (q.next())
        bands << SummaryRow{
            {kFromAge, q.value(0)}, {kToAge, q.value(1)}, {db::pap_age::AGE_DESC, q.value(2)}};
    return bands;
}

// The test's age within `band`.
Bound inBand(const SummaryRow& band) {
    // For example, FROM_AGE 30 and TO_AGE 60 give (hpv_tran.AGE >= ? AND hpv_tran.AGE <= ?) with
    // values 30 and 60. A NULL TO_AGE leaves only the lower bound.
    Bound in{QStringLiteral("(hpv_tran.AGE >= ?"), {band.value(kFromAge)}};
    if (!band.value(kToAge).isNull()) {
        in.sql += QStringLiteral(" AND hpv_tran.AGE <= ?");
        in.values << band.value(kToAge);
    }
    in.sql += QStringLiteral(")");
    return in;
}

// `band` is an age band's row (FROM_AGE, TO_AGE), or for the other ages none of `bands`.
HpvShare hpvShare(const SqlDialect& d, ProgrammeIndicators::Row row, const SummaryRow& band,
                  const QVector<SummaryRow>& bands) {
    using Row = ProgrammeIndicators::Row;
    // The positivity rows below share the valid-result denominator and differ only in which
    // positive result their numerator asks for.
    auto is = [](R r) { return resultIn({r}); };
    switch (row) {
        case Row::HpvPositivity:
            return {{kHpvValid, {}}, {kHpvPositive, {}}};
        case Row::Hpv16:
            return {{kHpvValid, {}}, {is(R::Hpv16), {}}};
        case Row::Hpv18:
            return {{kHpvValid, {}}, {is(R::Hpv18), {}}};
        case Row::HpvOtherHighRisk:
            return {{kHpvValid, {}}, {is(R::OtherHighRisk), {}}};
        case Row::HpvAgeBand: {
            // A band row carries FROM_AGE, while the other-ages indicator's band is empty. This
            // test tells them apart.
            if (band.contains(kFromAge)) {
                const Bound in = inBand(band);
                return {{kHpvValid + QStringLiteral(" AND ") + in.sql, in.values},
                        {kHpvPositive, {}}};
            }
            // The bands are few: written out, they cost a test far less than a look-up.
            QVector<Bound> any;
            for (const SummaryRow& b : bands)
                any << inBand(b);
            // Other ages are valid tests with no age, or an age outside every band. The OR NOT
            // brings in every band's values after the base condition, which has none.
            Bound other{kHpvValid + QStringLiteral(" AND (hpv_tran.AGE IS NULL"), {}};
            if (!any.isEmpty()) {
                const Bound in = anyOf(any);
                other.sql += QStringLiteral(" OR NOT ") + in.sql;
                other.values << in.values;
            }
            other.sql += QStringLiteral(")");
            return {other, {kHpvPositive, {}}};
        }
        case Row::HpvSelfSampled:
            // Every test of the period is its denominator. chart() also reads this row's
            // denominator as the count of tests in the period.
            return {{QStringLiteral("hpv_tran.TR_NO IS NOT NULL"), {}},
                    {QStringLiteral("hpv_tran.COLLECT_METHOD = 'S'"), {}}};
        case Row::HpvTriaged:
            // Only the other-high-risk results are asked for triage. The numerator is any triage
            // smear or VIA found by triaged().
            return {{is(R::OtherHighRisk), {}}, triaged(d)};
        case Row::HpvColposcopy:
            // Counts a referral or a treatment/follow-up activity within the follow-up days.
            return {{kHpvColposcopy, {}},
                    anyOf({referred(d, false, false), referred(d, true, false)})};
        case Row::HpvDaysToColposcopy: {
            // The denominator is the colposcopy tests with any referral on or after the report
            // day. The numerator holds for every test, so the row's count equals its denominator;
            // its value is later replaced by a median.
            const Bound any = referred(d, false, true);
            return {{kHpvColposcopy + QStringLiteral(" AND ") + any.sql, any.values},
                    {QStringLiteral("hpv_tran.TR_NO IS NOT NULL"), {}}};
        }
        case Row::HpvInvalid:
            return {{kHpvAnyResult, {}}, {is(R::Invalid), {}}};
        default:
            return {};
    }
}

}  // namespace

// Only the data module and the run are held. Every figure and statement is worked out again on
// each call.
ProgrammeIndicators::ProgrammeIndicators(DataModule& dm, IndicatorRun run)
    : m_dm(dm), m_run(std::move(run)) {}

// The run's end date when set. Otherwise 31 December of the run's year, converted from the
// Buddhist era (2567 gives 2024-12-31). With neither, today.
QDate ProgrammeIndicators::coverageEnd() const {
    if (m_run.to.isValid())
        return m_run.to;
    if (m_run.year > 0)
        return QDate(m_run.year - 543, 12, 31);
    return Clock::today();
}

int ProgrammeIndicators::targetYear() const {
    // Back to the Buddhist era: an end in 2024 gives target year 2567.
    return m_run.year > 0 ? m_run.year : coverageEnd().year() + 543;
}

// The coverage row and its drill-down both build their RecallList from this, so they count the
// same women.
RecallRun ProgrammeIndicators::coverageRun() const {
    return RecallRun{targetYear(), m_run.unit, m_run.interval, coverageEnd()};
}

QString ProgrammeIndicators::criteriaLine() const {
    QString line;
    // The dates are shown only when both are valid, the same test that results() and hpvTests()
    // use before restricting by date.
    if (m_run.from.isValid() && m_run.to.isValid())
        line += QStringLiteral("วันที่ป้ายเสมียร์ ตั้งแต่วันที่ ") + thaiDateShort(m_run.from) +
                QStringLiteral(" ถึงวันที่ ") + thaiDateShort(m_run.to) + QStringLiteral("  ");
    line += QStringLiteral("กลุ่มเป้าหมายประจำปี ") + QString::number(targetYear()) +
            QStringLiteral("   ระยะห่างการตรวจ ") + QString::number(m_run.interval) +
            QStringLiteral(" ปี   ");
    if (!m_run.unit.isEmpty())
        line += QStringLiteral("สถานบริการ ") + unitNameAndTitle(m_dm, m_run.unit) +
                QStringLiteral("   ");
    return line;
}

SearchCondition ProgrammeIndicators::results() const {
    // A read result is a request with a laboratory record whose category is 100, 200 or 300. The
    // period restricts the smear date and the unit restricts the smear-taking hospital.
    SearchCondition w(SqlDialect::forDatabase(m_dm.db()));
    w.add(QStringLiteral("pap_lab.TRAN_NO IS NOT NULL"));
    w.add(QStringLiteral("pap_lab.CATE IN ('100', '200', '300')"));
    if (m_run.from.isValid() && m_run.to.isValid())
        w.addDateRange(QStringLiteral("pap_tran.OBTAIN_DATE"), m_run.from, m_run.to);
    if (!m_run.unit.isEmpty())
        w.add(QStringLiteral("pap_tran.HOSPITAL_CODE = ?"), {m_run.unit});
    return w;
}

QVector<ProgrammeIndicators::AbnormalResult> ProgrammeIndicators::abnormalResults() const {
    SearchCondition w = results();
    w.add(kAbnormal);
    // For each abnormal result, its day and the earliest referral and earliest activity of the
    // same woman on or after that day. A missing one comes back NULL and becomes an invalid QDate.
    // The subqueries have no marks, so only the condition's values are bound.
    SqlQuery q(
        m_dm.db(),
        QStringLiteral("SELECT pap_tran.TR_NO, pap_tran.ID_NO, %1, "
                       "(SELECT MIN(r.TR_DATE) FROM refer_tran r WHERE r.ID_NO = pap_tran.ID_NO "
                       "AND r.TR_DATE >= %1), "
                       "(SELECT MIN(x.TR_DATE) FROM pap_activity x WHERE x.ID_NO = pap_tran.ID_NO "
                       "AND x.TR_DATE >= %1) FROM %2 WHERE %3 ORDER BY pap_tran.TR_NO")
            .arg(kResultDay, RequestRows::from(), w.sql()));
    for (const QVariant& v : w.values())
        q.bind(v);
    q.exec();
    QVector<AbnormalResult> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), dateFromDb(q.value(2)),
                    dateFromDb(q.value(3)), dateFromDb(q.value(4))});
    return out;
}

// The values are taken by copy and sorted. For example, {3, 9, 1} sorts to 1, 3, 9 and gives 3,
// while {1, 3, 5, 9} gives (3 + 5) / 2 = 4.0. An empty list gives no value.
std::optional<double> ProgrammeIndicators::median(QVector<int> values) {
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    if (values.size() % 2 == 1)
        return double(values[mid]);
    return (double(values[mid - 1]) + double(values[mid])) / 2;
}

SummaryTable ProgrammeIndicators::figures() const {
    SummaryTable t;
    const RecallList coverage(m_dm, coverageRun());
    qint64 target = 0;
    // countScreened returns the screened women and writes the target count through the pointer,
    // which fills coverage's denominator.
    const qint64 screened = coverage.countScreened(&target);
    const qint64 read = countOf(m_dm, RequestRows::from(), results());
    const QVector<AbnormalResult> abnormal = abnormalResults();
    qint64 referred = 0, treated = 0;
    QVector<int> days;
    for (const AbnormalResult& r : abnormal) {
        // Any referral on or after the result day counts, however late.
        referred += r.referred.isValid() ? 1 : 0;
        if (r.treated.isValid()) {
            ++treated;
            // The earliest treatment is never before the result day, so days are 0 or more. For
            // example, a result reported on 1 March and treated on 15 March adds 14.
            days << int(r.reported.daysTo(r.treated));
        }
    }
    const qint64 abnormalCount = abnormal.size();
    auto row = [&t](Row code, const QString& des, qint64 num, qint64 den, const QVariant& value,
                    const QString& reference) {
        t.rows << SummaryRow{{kCode, int(code)}, {kDes, des},     {kNum, num},
                             {kDen, den},        {kValue, value}, {kReference, reference}};
    };
    row(Row::Coverage,
        QStringLiteral("ความครอบคลุม: สตรีกลุ่มเป้าหมายที่ได้รับการตรวจภายใน %1 ปี").arg(m_run.interval),
        screened, target, share(screened, target), QStringLiteral("ไม่น้อยกว่า 80%"));
    row(Row::Positivity, QStringLiteral("ผลผิดปกติ (Category 200, 300) ต่อผลที่อ่านแล้ว"), abnormalCount,
        read, share(abnormalCount, read), QStringLiteral("ประมาณ 2-10%"));
    row(Row::Referred, QStringLiteral("ผลผิดปกติที่ได้รับการส่งต่อ"), referred, abnormalCount,
        share(referred, abnormalCount), QStringLiteral("ไม่น้อยกว่า 90%"));
    row(Row::Treated, QStringLiteral("ผลผิดปกติที่ได้รับการรักษา/ติดตาม"), treated, abnormalCount,
        share(treated, abnormalCount), QStringLiteral("ไม่น้อยกว่า 90%"));
    // The count and base are both the treated results. The value is the median of their days, null
    // when none was treated.
    const std::optional<double> middle = median(days);
    row(Row::DaysToTreatment, QStringLiteral("ระยะเวลาจากวันรายงานผลถึงการรักษาครั้งแรก (มัธยฐาน, วัน)"),
        treated, treated, middle ? QVariant(*middle) : QVariant(), QStringLiteral("ไม่เกิน 60 วัน"));
    t.rows << hpvFigures();
    // The table's total is the coverage target, not a count of results.
    t.totalCount = target;
    return t;
}

SearchCondition ProgrammeIndicators::hpvTests() const {
    // The HPV period restricts the collection date and the unit restricts the test's hospital.
    // There is no result restriction here, since each row's denominator adds its own.
    SearchCondition w(SqlDialect::forDatabase(m_dm.db()));
    if (m_run.from.isValid() && m_run.to.isValid())
        w.addDateRange(QStringLiteral("hpv_tran.COLLECT_DATE"), m_run.from, m_run.to);
    if (!m_run.unit.isEmpty())
        w.add(QStringLiteral("hpv_tran.HOSPITAL_CODE = ?"), {m_run.unit});
    return w;
}

QVector<SummaryRow> ProgrammeIndicators::hpvFigures() const {
    QVector<SummaryRow> rows;
    const SqlDialect dialect = SqlDialect::forDatabase(m_dm.db());
    struct Indicator {
        Row row;
        QString des, reference;
        SummaryRow band;  // an age band's FROM_AGE and TO_AGE
    };
    const QString hpvDna = QStringLiteral("HPV DNA: ");
    // The row order here is the table's order: the four positivity rows, one per age band, other
    // ages, self-sampled, triaged, colposcopy, days to colposcopy and invalid.
    QVector<Indicator> indicators = {
        {Row::HpvPositivity,
         hpvDna + QStringLiteral("ผลบวก (HPV 16, 18, ชนิดความเสี่ยงสูงอื่น) ต่อผลที่อ่านได้"),
         QStringLiteral("ประมาณ 5-15%"),
         {}},
        {Row::Hpv16, hpvDna + QStringLiteral("ผลบวก HPV 16 ต่อผลที่อ่านได้"), QString(), {}},
        {Row::Hpv18, hpvDna + QStringLiteral("ผลบวก HPV 18 ต่อผลที่อ่านได้"), QString(), {}},
        {Row::HpvOtherHighRisk,
         hpvDna + QStringLiteral("ผลบวกชนิดความเสี่ยงสูงอื่น (ไม่ใช่ 16/18) ต่อผลที่อ่านได้"),
         QString(),
         {}},
    };
    // Each band row keeps its FROM_AGE and TO_AGE. They are copied into the output row so that
    // membersOf can rebuild that band's condition from the row alone.
    const QVector<SummaryRow> bands = targetAgeBands(m_dm.db());
    for (const SummaryRow& band : bands)
        indicators << Indicator{
            Row::HpvAgeBand,
            hpvDna + QStringLiteral("ผลบวก อายุ ") + band.value(db::pap_age::AGE_DESC).toString(),
            QString(),
            {{kFromAge, band.value(kFromAge)}, {kToAge, band.value(kToAge)}}};
    indicators << Indicator{Row::HpvAgeBand,
                            hpvDna + QStringLiteral("ผลบวก อายุอื่นหรือไม่ระบุอายุ"),
                            QString(),
                            {}}
               << Indicator{Row::HpvSelfSampled,
                            hpvDna + QStringLiteral("การตรวจที่เก็บตัวอย่างด้วยตนเอง"),
                            QString(),
                            {}}
               << Indicator{Row::HpvTriaged,
                            hpvDna + QStringLiteral("ผลบวกชนิดอื่น (ไม่ใช่ 16/18) ที่ได้รับการตรวจคัดแยก "
                                                    "(Pap smear หรือ VIA) ภายใน %1 วัน")
                                         .arg(kHpvFollowDays),
                            QStringLiteral("ไม่น้อยกว่า 90%"),
                            {}}
               << Indicator{Row::HpvColposcopy,
                            hpvDna + QStringLiteral(
                                         "ผู้ที่ต้องส่งตรวจ Colposcopy ที่ได้รับการส่งต่อหรือติดตามภายใน %1 วัน")
                                         .arg(kHpvFollowDays),
                            QStringLiteral("ไม่น้อยกว่า 90%"),
                            {}}
               << Indicator{Row::HpvDaysToColposcopy,
                            hpvDna + QStringLiteral(
                                         "ระยะเวลาจากวันรายงานผลถึงการส่งต่อ Colposcopy (มัธยฐาน, วัน)"),
                            QStringLiteral("ไม่เกิน 30 วัน"),
                            {}}
               << Indicator{Row::HpvInvalid,
                            hpvDna + QStringLiteral("ตรวจไม่ได้ (Invalid) ต่อผลทั้งหมด"),
                            QStringLiteral("ไม่เกิน 3%"),
                            {}};

    // Every row's numerator and denominator in one pass over the tests of the period: a test is
    // 0 for a row when outside its denominator, 1 inside it, 2 inside its numerator too; a
    // numerator's own condition is looked at only for the tests of its denominator.
    const SearchCondition w = hpvTests();
    // Indicator i gets flag column f<i> in the inner select. The outer select sums its denominator
    // (flag above 0) and numerator (flag 2), giving two columns per indicator.
    QStringList flags, sums;
    QVariantList values;
    for (int i = 0; i < indicators.size(); ++i) {
        const HpvShare share = hpvShare(dialect, indicators[i].row, indicators[i].band, bands);
        flags << QStringLiteral(
                     "CASE WHEN %1 THEN CASE WHEN %2 THEN 2 ELSE 1 END ELSE 0 END AS f%3")
                     .arg(share.denominator.sql, share.numerator.sql)
                     .arg(i);
        sums << QStringLiteral(
                    "SUM(CASE WHEN f%1 > 0 THEN 1 ELSE 0 END), "
                    "SUM(CASE WHEN f%1 = 2 THEN 1 ELSE 0 END)")
                    .arg(i);
        // Flag marks come before the WHERE's marks in the statement, so each indicator's
        // denominator and then numerator values are bound first, followed by the period's values.
        // Changing this order misaligns every mark.
        values << share.denominator.values << share.numerator.values;
    }
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT %1 FROM (SELECT %2 FROM hpv_tran WHERE %3) tests")
                              .arg(sums.join(QStringLiteral(", ")),
                                   flags.join(QStringLiteral(", ")), w.sql()));
    for (const QVariant& v : values)
        q.bind(v);
    for (const QVariant& v : w.values())
        q.bind(v);
    q.exec();
    // An aggregate without GROUP BY returns exactly one row. With no tests each SUM is NULL, which
    // reads as 0.
    q.next();
    for (int i = 0; i < indicators.size(); ++i) {
        const Indicator& indicator = indicators[i];
        // Column 2i is indicator i's denominator and 2i + 1 its numerator, following the order in
        // which sums was built.
        const qint64 den = q.value(2 * i).toLongLong(), num = q.value(2 * i + 1).toLongLong();
        QVariant value = share(num, den);
        if (indicator.row == Row::HpvDaysToColposcopy) {
            // The days come from a separate per-test query. The flag counts above still supply
            // this row's count and base.
            const std::optional<double> middle = median(daysToColposcopy());
            value = middle ? QVariant(*middle) : QVariant();
        }
        SummaryRow r{{kCode, int(indicator.row)},
                     {kDes, indicator.des},
                     {kNum, num},
                     {kDen, den},
                     {kValue, value},
                     {kReference, indicator.reference}};
        for (auto it = indicator.band.cbegin(); it != indicator.band.cend(); ++it)
            r.insert(it.key(), it.value());
        rows << r;
    }
    return rows;
}

// For each colposcopy test of the period, its day and the earliest referral of hers on or after it
// (refer_tran only, not activities). Tests never referred are skipped. For example, a report on 10
// April and a referral on 2 May add 22.
QVector<int> ProgrammeIndicators::daysToColposcopy() const {
    SearchCondition w = hpvTests();
    w.add(kHpvColposcopy);
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT %1, (SELECT MIN(r.TR_DATE) FROM refer_tran r WHERE %2 AND "
                              "r.TR_DATE >= %1) FROM hpv_tran WHERE %3")
                   .arg(kHpvDay, hers(QStringLiteral("r")), w.sql()));
    for (const QVariant& v : w.values())
        q.bind(v);
    q.exec();
    QVector<int> days;
    while (q.next()) {
        const QDate referred = dateFromDb(q.value(1));
        if (referred.isValid())
            days << int(dateFromDb(q.value(0)).daysTo(referred));
    }
    return days;
}

// The kind of record a row's members are: the women for coverage, HPV tests for HPV rows, and Pap
// requests otherwise.
ProgrammeIndicators::Members ProgrammeIndicators::membersOf(Row row) {
    return row == Row::Coverage ? Members::Women
           : isHpv(row)         ? Members::HpvTests
                                : Members::Requests;
}

SearchStatement ProgrammeIndicators::membersOf(const SummaryRow& row, bool numerator) const {
    // A row is identified by its code. Band rows also carry FROM_AGE and TO_AGE, so hpvShare sees
    // the same band as when the figure was made.
    const auto which = Row(row.value(kCode).toInt());
    if (!isHpv(which))
        return membersOf(which, numerator);
    const HpvShare share =
        hpvShare(SqlDialect::forDatabase(m_dm.db()), which, row, targetAgeBands(m_dm.db()));
    SearchCondition w = hpvTests();
    w.add(share.denominator.sql, share.denominator.values);
    // The numerator's condition is added to the denominator's, matching the CASE nesting used for
    // the figures.
    if (numerator)
        w.add(share.numerator.sql, share.numerator.values);
    // These columns are the ones hpvTestTexts reads to make the printed fields.
    return SearchStatement{
        .select = QStringLiteral(
            "hpv_tran.TR_NO, hpv_tran.HOSPITAL_CODE, hpv_tran.ID_NO, hpv_tran.TITLE_NAME, "
            "hpv_tran.FIRST_NAME, hpv_tran.LAST_NAME, hpv_tran.AGE, hpv_tran.COLLECT_DATE, "
            "hpv_tran.COLLECT_METHOD, hpv_tran.LAB_CODE, hpv_tran.REPORT_DATE, hpv_tran.RESULT, "
            "hpv_tran.NEXT_STEP, hpv_tran.NEXT_DUE"),
        .from = db::hpv_tran::table,
        .where = w,
        .orderBy = QStringLiteral("hpv_tran.COLLECT_DATE, hpv_tran.TR_NO"),
    };
}

QStringList ProgrammeIndicators::hpvTestFields() {
    // The computed fields hpvTestTexts sets on each HPV test row, by these exact names.
    return {QStringLiteral("full_name"), QStringLiteral("result_name"), QStringLiteral("step_name"),
            QStringLiteral("method_name")};
}

SearchResult::Compute ProgrammeIndicators::hpvTestTexts() {
    namespace hpvt = db::hpv_tran;
    // Name, result and step texts come from the stored codes. COLLECT_METHOD S means self-sampled,
    // which both changes the step text and picks the method text. An empty method gives an empty
    // method text, and any other value counts as collected by staff.
    return [](SearchRow& row) {
        row.set(QStringLiteral("full_name"),
                fullName(row.text(hpvt::TITLE_NAME), row.text(hpvt::FIRST_NAME),
                         row.text(hpvt::LAST_NAME)));
        row.set(QStringLiteral("result_name"),
                hpv::resultText(hpv::resultFromCode(row.text(hpvt::RESULT))));
        const QString method = row.text(hpvt::COLLECT_METHOD);
        const bool self = method == QLatin1String("S");
        row.set(QStringLiteral("step_name"),
                hpv::stepText(hpv::stepFromCode(row.text(hpvt::NEXT_STEP)), self));
        row.set(QStringLiteral("method_name"), method.isEmpty() ? QString()
                                               : self ? QStringLiteral("เก็บเอง")
                                                      : QStringLiteral("เจ้าหน้าที่เก็บ"));
    };
}

SearchStatement ProgrammeIndicators::membersOf(Row row, bool numerator) const {
    if (isHpv(row))
        return membersOf(SummaryRow{{kCode, int(row)}}, numerator);
    if (row == Row::Coverage)
        return RecallList(m_dm, coverageRun())
            .women(numerator ? RecallList::Women::Screened : RecallList::Women::Target);
    SearchCondition w = results();
    // Only the positivity denominator takes every read result. Its numerator and both sides of
    // every other Pap row are abnormal results only.
    const bool abnormalOnly = row != Row::Positivity || numerator;
    if (abnormalOnly)
        w.add(kAbnormal);
    if (row == Row::Referred && numerator)
        w.add(kReferredAfter);
    // DaysToTreatment needs a treatment for its denominator as well, because the figure's count
    // and base are both the treated results.
    if ((row == Row::Treated && numerator) || row == Row::DaysToTreatment)
        w.add(kTreatedAfter);
    return SearchStatement{RequestRows::select(), RequestRows::from(), w,
                           QStringLiteral("pap_tran.OBTAIN_DATE, pap_tran.TR_NO")};
}

// A bar chart of the percentage values of the rows that have a label below.
ChartData ProgrammeIndicators::chart(const SummaryTable& table) const {
    ChartData c;
    c.kind = ChartData::Kind::Bar;
    c.title = QStringLiteral("ร้อยละ");
    // The Pap smear's shares, and the HPV tests' main ones when the period has any test.
    static const QHash<int, QString> labels = {
        {int(Row::Coverage), QStringLiteral("ความครอบคลุม")},
        {int(Row::Positivity), QStringLiteral("ผลผิดปกติ")},
        {int(Row::Referred), QStringLiteral("ส่งต่อ")},
        {int(Row::Treated), QStringLiteral("รักษา")},
        {int(Row::HpvPositivity), QStringLiteral("HPV บวก")},
        {int(Row::HpvTriaged), QStringLiteral("HPV คัดแยก")},
        {int(Row::HpvColposcopy), QStringLiteral("Colposcopy")},
    };
    bool anyHpvTest = false;
    // The self-sampled row's denominator counts every HPV test of the period. Only one such row
    // exists, so it alone decides whether the HPV bars appear.
    for (const SummaryRow& r : table.rows)
        if (r.value(kCode).toInt() == int(Row::HpvSelfSampled))
            anyHpvTest = r.value(kDen).toLongLong() > 0;
    for (const SummaryRow& r : table.rows) {
        const int code = r.value(kCode).toInt();
        // Rows without a label, such as the median rows, are never charted. HPV rows are dropped
        // when the period has no test.
        if (!labels.contains(code) || (isHpv(Row(code)) && !anyHpvTest))
            continue;
        c.labels << labels.value(code);
        // Two decimals, as the grid shows them, also on the bars' labels.
        c.values << std::round(r.value(kValue).toDouble() * 100) / 100;
    }
    return c;
}

}  // namespace velmora
