/*
 * Counts and lists the HPV DNA tests of hpv_tran for the reports hpv_list1 to hpv_list7. where()
 * turns the run's collect and report dates, unit, laboratory and collection method into one
 * SearchCondition, which the test count, the test list and every count share. Each count method
 * groups hpv_tran under that condition into SummaryRows of code, DES and MNUM, then finish() adds
 * the total and the shares. counts() and testsOf() pick the report by its index in reportNames(),
 * so a row's drill-down repeats its count's grouping as an extra condition on the list. chart()
 * draws the finished table, and testTexts() fills the display fields the list and the printouts
 * read.
 */
#include "HpvAnalysis.h"

#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "platform/ThaiSort.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/Schema.h"

#include <QHash>
#include <algorithm>

namespace velmora {

namespace hpvt = db::hpv_tran;

namespace {

// Summary row keys: kCode is what testsOf() reads back to rebuild a row's condition, and the other
// three carry the text, count and share the count table prints.
const QString kCode = QStringLiteral("code");
const QString kDes = QStringLiteral("DES");
const QString kNum = QStringLiteral("MNUM");
const QString kPercent = QStringLiteral("mpercent");

const QString kUnstated = QStringLiteral("ไม่ระบุ");

// The result codes a test can carry; any other value (none included) is a result still awaited.
const hpv::Result kResultOrder[] = {hpv::Result::Negative, hpv::Result::Hpv16,
                                    hpv::Result::Hpv18,    hpv::Result::OtherHighRisk,
                                    hpv::Result::Invalid,  hpv::Result::Pending};
// Holds the same codes as kResultValue, so testsOf() finds exactly the tests that resultCounts()
// put in the '' group.
const QString kKnownResults = QStringLiteral("('N', 'P16', 'P18', 'PHR', 'INV')");
const QString kResultValue = QStringLiteral(
    "CASE WHEN hpv_tran.RESULT IN ('N', 'P16', 'P18', 'PHR', 'INV') THEN hpv_tran.RESULT "
    "ELSE '' END");

// Any method other than 'S', null included, counts as collected by a health worker. The filter,
// the counts, the drill-down and testTexts all read it the same way.
const QString kMethodValue =
    QStringLiteral("CASE WHEN hpv_tran.COLLECT_METHOD = 'S' THEN 'S' ELSE 'H' END");

// The triage of each test from the smears and VIA screenings that name it, as
// hpv::TriageOutcome reads them: a smear of category 2xx or 3xx or a positive VIA is abnormal;
// else a NILM smear (100) or a negative VIA is normal; else a smear or VIA without such a result
// yet is pending; without one, none.
QString triageValue() {
    // The CASE takes the first branch that holds, so a test with an abnormal smear and a normal
    // VIA is 'A'. %5 is the VIA subquery with no extra test, so any smear or VIA naming the test
    // makes it 'P' once no result branch matched.
    const QString smear = QStringLiteral(
        "EXISTS (SELECT 1 FROM pap_tran s JOIN pap_lab l ON l.TR_NO = s.TR_NO "
        "WHERE s.HPV_TR_NO = hpv_tran.TR_NO AND %1)");
    const QString via =
        QStringLiteral("EXISTS (SELECT 1 FROM via_tran v WHERE v.HPV_TR_NO = hpv_tran.TR_NO%1)");
    return QStringLiteral(
               "CASE WHEN %1 OR %2 THEN 'A' WHEN %3 OR %4 THEN 'N' "
               "WHEN EXISTS (SELECT 1 FROM pap_tran s WHERE s.HPV_TR_NO = "
               "hpv_tran.TR_NO) OR %5 THEN 'P' ELSE 'X' END")
        .arg(smear.arg(QStringLiteral("substr(l.CATE, 1, 1) IN ('2', '3')")),
             via.arg(QStringLiteral(" AND v.VIA_RESULT = '2'")),
             smear.arg(QStringLiteral("l.CATE = '100'")),
             via.arg(QStringLiteral(" AND v.VIA_RESULT = '1'")), via.arg(QString()));
}

struct TriageName {
    HpvTriageRow row;
    const char* code;
    const char* text;
};

// The codes must match triageValue's outputs. Rows print in this order whether or not any test
// carries them.
const TriageName kTriage[] = {
    {HpvTriageRow::Abnormal, "A", "ผลการตรวจคัดแยกผิดปกติ"},
    {HpvTriageRow::Normal, "N", "ผลการตรวจคัดแยกปกติ"},
    {HpvTriageRow::Pending, "P", "รอผลการตรวจคัดแยก"},
    {HpvTriageRow::None, "X", "ยังไม่ได้รับการตรวจคัดแยก"},
};

// An age band of the target ages (pap_age, TR_TYPE 'PAP'); a test's age falls in the first band
// that holds it.
struct AgeBand {
    double from = 0, to = 0;
    QString text;
};

const QString kOtherAges = QStringLiteral("other");
const QString kAgeColumn = QStringLiteral("hpv_tran.AGE");

// Bands come back in FROM_AGE order, the order ageCounts() prints them and testsOf() excludes
// earlier ones. A band without TO_AGE holds one age. A band without text is named from its ages,
// so 30 to 34 gives "30-34 ปี".
QVector<AgeBand> ageBands(const QSqlDatabase& db) {
    QVector<AgeBand> bands;
    SqlQuery q(db, QStringLiteral("SELECT FROM_AGE, TO_AGE, AGE_DESC FROM pap_age "
                                  "WHERE TR_TYPE = 'PAP' ORDER BY FROM_AGE"));
    q.exec();
    while (q.next()) {
        AgeBand b;
        b.from = q.value(0).toDouble();
        b.to = q.value(1).isNull() ? b.from : q.value(1).toDouble();
        b.text = q.value(2).toString().trimmed();
        if (b.text.isEmpty())
            b.text = b.from == b.to ? QStringLiteral("%1 ปี").arg(b.from)
                                    : QStringLiteral("%1-%2 ปี").arg(b.from).arg(b.to);
        bands << b;
    }
    return bands;
}

void addOutsideBand(SearchCondition& w, const AgeBand& b) {
    // Used by testsOf() to exclude an earlier band, so an age that two bands hold belongs only to
    // the first.
    w.add(QStringLiteral("NOT (%1 >= ? AND %1 <= ?)").arg(kAgeColumn), {b.from, b.to});
}

// Binds the condition's values in their order. Each query therefore puts w.sql() where its only
// placeholders are; the queries here add no other ? around it.
SqlQuery& runWhere(SqlQuery& q, const SearchCondition& where) {
    for (const QVariant& v : where.values())
        q.bind(v);
    return q.exec();
}

// The share is added later by finish().
SummaryRow countRow(const QString& code, const QString& des, qint64 n) {
    return SummaryRow{{kCode, code}, {kDes, des}, {kNum, n}};
}

// A date range of `column` of which either end may be open.
void addDates(SearchCondition& w, const QString& column, const QDate& from, const QDate& to) {
    // Both ends set uses the condition's own date range. With one end open, that side is
    // unbounded, and the upper bound becomes "< next day" so the `to` day itself is included.
    if (from.isValid() && to.isValid())
        w.addDateRange(column, from, to);
    else if (from.isValid())
        w.add(column + QStringLiteral(" >= ?"), {dbDate(from)});
    else if (to.isValid())
        w.add(column + QStringLiteral(" < ?"), {dbDate(to.addDays(1))});
}

// Empty when neither end is set, so criteriaLine() drops the label entirely. Each part ends in two
// spaces to separate it from the next.
QString datesText(const QString& label, const QDate& from, const QDate& to) {
    if (!from.isValid() && !to.isValid())
        return {};
    QString text = label;
    if (from.isValid())
        text += QStringLiteral(" ตั้งแต่วันที่ ") + thaiDateShort(from);
    if (to.isValid())
        text += QStringLiteral(" ถึงวันที่ ") + thaiDateShort(to);
    return text + QStringLiteral("  ");
}

// Codes are "YYYY-MM" texts from monthCounts(). A valid one prints as the Thai month name and the
// Buddhist-era year, so 2024-01 ends in 2567. Empty means unstated, and any other text prints as
// it stands.
QString monthText(const QString& month) {
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    if (month.isEmpty())
        return kUnstated;
    return first.isValid() ? thaiMonthName(first.month()) + QLatin1Char(' ') +
                                 QString::number(first.year() + 543)
                           : month;
}

}  // namespace

// Empty text means no filter. Any code other than S or H gives nullopt, for the caller to reject.
std::optional<HpvMethod> hpvMethodOf(const QString& code) {
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty())
        return HpvMethod::All;
    if (c == QLatin1String("S"))
        return HpvMethod::SelfSampled;
    if (c == QLatin1String("H"))
        return HpvMethod::HealthWorker;
    return std::nullopt;
}

// All has no code and, in hpvMethodText, no text, since it filters nothing.
QString hpvMethodCode(HpvMethod method) {
    switch (method) {
        case HpvMethod::SelfSampled:
            return QStringLiteral("S");
        case HpvMethod::HealthWorker:
            return QStringLiteral("H");
        case HpvMethod::All:
            break;
    }
    return {};
}

QString hpvMethodText(HpvMethod method) {
    switch (method) {
        case HpvMethod::SelfSampled:
            return QStringLiteral("เก็บตัวอย่างด้วยตนเอง");
        case HpvMethod::HealthWorker:
            return QStringLiteral("เจ้าหน้าที่เก็บตัวอย่าง");
        case HpvMethod::All:
            break;
    }
    return {};
}

HpvAnalysis::HpvAnalysis(DataModule& dm, HpvReportRun run) : m_dm(dm), m_run(std::move(run)) {}

// A report's index here is its number in counts() and testsOf(); index 0 has no count table.
const QStringList& HpvAnalysis::reportNames() {
    static const QStringList names = {QStringLiteral("hpv_list1"), QStringLiteral("hpv_list2"),
                                      QStringLiteral("hpv_list3"), QStringLiteral("hpv_list4"),
                                      QStringLiteral("hpv_list5"), QStringLiteral("hpv_list6"),
                                      QStringLiteral("hpv_list7")};
    return names;
}

// Reports without a count table, hpv_list1 included, get an empty title.
QString HpvAnalysis::valueTitle(const QString& report) {
    static const QHash<QString, QString> titles = {
        {QStringLiteral("hpv_list2"), QStringLiteral("ผลการตรวจ HPV")},
        {QStringLiteral("hpv_list3"), QStringLiteral("กลุ่มอายุ")},
        {QStringLiteral("hpv_list4"), QStringLiteral("หน่วยบริการ")},
        {QStringLiteral("hpv_list5"), QStringLiteral("วิธีเก็บตัวอย่าง")},
        {QStringLiteral("hpv_list6"), QStringLiteral("ผลการตรวจคัดแยก")},
        {QStringLiteral("hpv_list7"), QStringLiteral("เดือน")},
    };
    return titles.value(report);
}

// hpv_list6 counts only the 'PHR' tests, as triageCounts() does, so its count column says so.
QString HpvAnalysis::countTitle(const QString& report) {
    return report == QLatin1String("hpv_list6") ? QStringLiteral("จำนวนผลพบเชื้อความเสี่ยงสูงอื่น")
                                                : QStringLiteral("จำนวนการตรวจ");
}

// Dates first, then unit and laboratory by their register names, then the method. Each part ends
// in two spaces.
QString HpvAnalysis::criteriaLine() const {
    QString line = datesText(QStringLiteral("วันที่เก็บตัวอย่าง"), m_run.collectFrom, m_run.collectTo) +
                   datesText(QStringLiteral("วันที่รายงานผล"), m_run.reportFrom, m_run.reportTo);
    // A unit or laboratory missing from the register is named by its code.
    const auto hospital = [&](const QString& label, const QString& code) {
        if (code.isEmpty())
            return;
        QString name =
            scalar(m_dm.db(), QStringLiteral("SELECT NAME FROM id_hospital WHERE CODE = ?"), {code})
                .toString()
                .trimmed();
        line += label + QLatin1Char(' ') + (name.isEmpty() ? code : name) + QStringLiteral("  ");
    };
    hospital(QStringLiteral("หน่วยบริการ"), m_run.unit);
    hospital(QStringLiteral("ห้องปฏิบัติการ"), m_run.lab);
    if (m_run.method != HpvMethod::All)
        line += QStringLiteral("วิธีเก็บตัวอย่าง ") + hpvMethodText(m_run.method) + QStringLiteral("  ");
    return line;
}

// The method is compared through kMethodValue, so asking for health-worker tests also finds tests
// with no method.
SearchCondition HpvAnalysis::where() const {
    SearchCondition w(SqlDialect::forDatabase(m_dm.db()));
    addDates(w, QStringLiteral("hpv_tran.COLLECT_DATE"), m_run.collectFrom, m_run.collectTo);
    addDates(w, QStringLiteral("hpv_tran.REPORT_DATE"), m_run.reportFrom, m_run.reportTo);
    if (!m_run.unit.isEmpty())
        w.add(QStringLiteral("hpv_tran.HOSPITAL_CODE = ?"), {m_run.unit});
    if (!m_run.lab.isEmpty())
        w.add(QStringLiteral("hpv_tran.LAB_CODE = ?"), {m_run.lab});
    if (m_run.method != HpvMethod::All)
        w.add(kMethodValue + QStringLiteral(" = ?"), {hpvMethodCode(m_run.method)});
    return w;
}

qint64 HpvAnalysis::testCount() const {
    const SearchCondition w = where();
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT COUNT(*) FROM hpv_tran WHERE ") + w.sql());
    runWhere(q, w);
    // A query that returns no row counts as 0.
    return q.next() ? q.value(0).toLongLong() : 0;
}

// The two LEFT JOINs keep tests whose codes the register lacks, with null names that testTexts()
// replaces by the codes.
SearchStatement HpvAnalysis::testStatement() const {
    // The columns the lists, their texts and the printouts read; the names of the unit and the
    // laboratory from the hospital register.
    return SearchStatement{
        .select = QStringLiteral(
            "hpv_tran.TR_NO, hpv_tran.COLLECT_DATE, hpv_tran.TITLE_NAME, hpv_tran.FIRST_NAME, "
            "hpv_tran.LAST_NAME, hpv_tran.AGE, hpv_tran.ID_NO, hpv_tran.HOSPITAL_CODE, "
            "hpv_tran.LAB_CODE, hpv_tran.COLLECT_METHOD, hpv_tran.REPORT_DATE, hpv_tran.RESULT, "
            "hpv_tran.NEXT_STEP, hpv_tran.NEXT_DUE, hu.NAME AS hu_name, hl.NAME AS hl_name"),
        .from = QStringLiteral("hpv_tran LEFT JOIN id_hospital hu ON hu.CODE = "
                               "hpv_tran.HOSPITAL_CODE LEFT JOIN id_hospital hl ON hl.CODE = "
                               "hpv_tran.LAB_CODE"),
        .where = where(),
        .orderBy = QStringLiteral("hpv_tran.COLLECT_DATE, hpv_tran.TR_NO"),
        .countFrom = hpvt::table};
}

// Maps a list field, case-insensitively, to its ORDER BY. Display fields sort by their codes,
// except the full name, which uses the sort columns; any other field gives nullopt.
std::optional<QString> HpvAnalysis::testListOrder(const QString& field) {
    struct Order {
        QString field, order;
    };
    static const Order orders[] = {
        {hpvt::COLLECT_DATE, QStringLiteral("hpv_tran.COLLECT_DATE")},
        {hpvt::TR_NO, QStringLiteral("hpv_tran.TR_NO")},
        {hpvt::AGE, QStringLiteral("hpv_tran.AGE")},
        // Names in Thai dictionary order.
        {hpvfield::kFullName, QStringLiteral("hpv_tran.FIRST_NAME_SORT, hpv_tran.LAST_NAME_SORT")},
        {hpvfield::kUnitName, QStringLiteral("hpv_tran.HOSPITAL_CODE")},
        {hpvfield::kLabName, QStringLiteral("hpv_tran.LAB_CODE")},
        {hpvfield::kMethodName, QStringLiteral("hpv_tran.COLLECT_METHOD")},
        {hpvt::REPORT_DATE, QStringLiteral("hpv_tran.REPORT_DATE")},
        {hpvfield::kResultName, QStringLiteral("hpv_tran.RESULT")},
        {hpvfield::kStepName, QStringLiteral("hpv_tran.NEXT_STEP")},
    };
    for (const Order& o : orders)
        if (o.field.compare(field, Qt::CaseInsensitive) == 0)
            return o.order;
    return std::nullopt;
}

SearchStatement HpvAnalysis::testList() const {
    SearchStatement s = testStatement();
    // An unknown or empty order field falls back to the collect date. TR_NO is appended so rows
    // with equal keys keep one fixed order.
    const QString order =
        testListOrder(m_run.orderField).value_or(*testListOrder(hpvt::COLLECT_DATE));
    s.orderBy = order + QStringLiteral(", hpv_tran.TR_NO");
    return s;
}

// Worked: counts 3, 1 and 0 sum to 4 and get shares 75, 25 and 0. With a sum of 0 every share is
// null, which the printout shows empty.
void HpvAnalysis::finish(SummaryTable& t) const {
    qint64 sum = 0;
    for (const SummaryRow& row : t.rows)
        sum += row.value(kNum).toLongLong();
    t.totalCount = t.sumA = sum;
    for (SummaryRow& row : t.rows)
        row[kPercent] = sum > 0 ? QVariant(double(row.value(kNum).toLongLong()) * 100 / double(sum))
                                : QVariant();
    // By count when asked; ties keep the value order.
    if (m_run.orderField == kNum)
        std::stable_sort(t.rows.begin(), t.rows.end(),
                         [](const SummaryRow& a, const SummaryRow& b) {
                             return a.value(kNum).toLongLong() < b.value(kNum).toLongLong();
                         });
}

SummaryTable HpvAnalysis::resultCounts() const {
    const SearchCondition w = where();
    // Unknown and missing results group under the '' code, the awaited results the comment above
    // kResultOrder describes. counts.value gives 0 for codes no test carries.
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT r, COUNT(*) FROM (SELECT %1 AS r FROM hpv_tran "
                                         "WHERE %2) x GROUP BY r")
                              .arg(kResultValue, w.sql()));
    runWhere(q, w);
    QHash<QString, qint64> counts;
    while (q.next())
        counts.insert(q.value(0).toString(), q.value(1).toLongLong());
    // Every result, those without tests too: the reader sees which did not occur.
    SummaryTable t;
    for (hpv::Result r : kResultOrder) {
        const QString code = hpv::resultCode(r);
        t.rows << countRow(code, hpv::resultText(r), counts.value(code));
    }
    finish(t);
    return t;
}

// Ages are grouped in SQL, then each distinct age goes to the first band that holds it, matching
// the conditions testsOf() builds. Worked: bands 30–34 and 35–39, with ages 34 (5 tests), 36 (2),
// 70 (1) and null (3), give 5, 2, other 1 and unknown 3.
SummaryTable HpvAnalysis::ageCounts() const {
    const QVector<AgeBand> bands = ageBands(m_dm.db());
    const SearchCondition w = where();
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT hpv_tran.AGE, COUNT(*) FROM hpv_tran WHERE %1 "
                                         "GROUP BY hpv_tran.AGE")
                              .arg(w.sql()));
    runWhere(q, w);
    QVector<qint64> inBand(bands.size(), 0);
    qint64 other = 0, unknown = 0;
    while (q.next()) {
        const qint64 n = q.value(1).toLongLong();
        if (q.value(0).isNull()) {
            unknown += n;
            continue;
        }
        const double age = q.value(0).toDouble();
        const auto band = std::find_if(bands.begin(), bands.end(), [&](const AgeBand& b) {
            return age >= b.from && age <= b.to;
        });
        if (band == bands.end())
            other += n;
        else
            inBand[band - bands.begin()] += n;
    }
    // Every band of the target ages, then the ages outside them and the tests without an age
    // when there are such tests.
    SummaryTable t;
    for (qsizetype i = 0; i < bands.size(); ++i)
        t.rows << countRow(QString::number(bands[i].from), bands[i].text, inBand[i]);
    if (other > 0)
        t.rows << countRow(kOtherAges, QStringLiteral("อายุนอกกลุ่มเป้าหมาย"), other);
    if (unknown > 0)
        t.rows << countRow(QString(), QStringLiteral("ไม่ระบุอายุ"), unknown);
    finish(t);
    return t;
}

SummaryTable HpvAnalysis::unitCounts() const {
    const SearchCondition w = where();
    // COALESCE puts null and '' codes into one group, and MAX picks the register name the group's
    // join gives.
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT COALESCE(hpv_tran.HOSPITAL_CODE, ''), MAX(h.NAME), COUNT(*) "
                              "FROM hpv_tran LEFT JOIN id_hospital h ON h.CODE = "
                              "hpv_tran.HOSPITAL_CODE WHERE %1 "
                              "GROUP BY COALESCE(hpv_tran.HOSPITAL_CODE, '')")
                   .arg(w.sql()));
    runWhere(q, w);
    SummaryTable t;
    while (q.next()) {
        const QString code = q.value(0).toString();
        // The register's name; a code it does not hold is shown by itself.
        QString name = q.value(1).toString().trimmed();
        if (name.isEmpty())
            name = code.isEmpty() ? kUnstated : code;
        t.rows << countRow(code, name, q.value(2).toLongLong());
    }
    // By name in Thai order, the tests without a unit last.
    std::stable_sort(t.rows.begin(), t.rows.end(), [](const SummaryRow& a, const SummaryRow& b) {
        const bool ea = a.value(kCode).toString().isEmpty(),
                   eb = b.value(kCode).toString().isEmpty();
        // When only one of the two is empty, a comes first exactly when b is the empty one.
        if (ea != eb)
            return eb;
        return thaiSortKey(a.value(kDes).toString()) < thaiSortKey(b.value(kDes).toString());
    });
    finish(t);
    return t;
}

SummaryTable HpvAnalysis::methodCounts() const {
    const SearchCondition w = where();
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT m, COUNT(*) FROM (SELECT %1 AS m FROM hpv_tran "
                                         "WHERE %2) x GROUP BY m")
                              .arg(kMethodValue, w.sql()));
    runWhere(q, w);
    QHash<QString, qint64> counts;
    while (q.next())
        counts.insert(q.value(0).toString(), q.value(1).toLongLong());
    SummaryTable t;
    // Only two rows, because kMethodValue yields nothing but 'S' or 'H'.
    for (HpvMethod m : {HpvMethod::SelfSampled, HpvMethod::HealthWorker}) {
        const QString code = hpvMethodCode(m);
        t.rows << countRow(code, hpvMethodText(m), counts.value(code));
    }
    finish(t);
    return t;
}

SummaryTable HpvAnalysis::triageCounts() const {
    // The positive tests of other high-risk types only: theirs is the step a triage decides.
    const SearchCondition w = where();
    // The 'PHR' test follows w.sql() and has no placeholder, so the bindings still line up.
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT o, COUNT(*) FROM (SELECT %1 AS o FROM hpv_tran WHERE %2 AND "
                              "hpv_tran.RESULT = 'PHR') x GROUP BY o")
                   .arg(triageValue(), w.sql()));
    runWhere(q, w);
    QHash<QString, qint64> counts;
    while (q.next())
        counts.insert(q.value(0).toString(), q.value(1).toLongLong());
    SummaryTable t;
    for (const TriageName& n : kTriage) {
        const QString code = QString::fromLatin1(n.code);
        t.rows << countRow(code, QString::fromUtf8(n.text), counts.value(code));
    }
    finish(t);
    return t;
}

SummaryTable HpvAnalysis::monthCounts() const {
    // Dates are ISO text on both engines: the month is the first seven characters.
    const SearchCondition w = where();
    // GROUP BY 1 groups by the month text; null dates become ''.
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT COALESCE(substr(hpv_tran.COLLECT_DATE, 1, 7), ''), COUNT(*) "
                              "FROM hpv_tran WHERE %1 GROUP BY 1")
                   .arg(w.sql()));
    runWhere(q, w);
    SummaryTable t;
    while (q.next()) {
        const QString month = q.value(0).toString();
        t.rows << countRow(month, monthText(month), q.value(1).toLongLong());
    }
    // In time order, the tests without a date last.
    std::stable_sort(t.rows.begin(), t.rows.end(), [](const SummaryRow& a, const SummaryRow& b) {
        const QString ma = a.value(kCode).toString(), mb = b.value(kCode).toString();
        if (ma.isEmpty() != mb.isEmpty())
            return mb.isEmpty();
        // "YYYY-MM" texts sort in time order.
        return ma < mb;
    });
    finish(t);
    return t;
}

SummaryTable HpvAnalysis::counts() const {
    // The report's index picks the count. hpv_list1 and unknown names give an empty table.
    const int item = int(reportNames().indexOf(m_run.reportName));
    switch (item) {
        case 1:
            return resultCounts();
        case 2:
            return ageCounts();
        case 3:
            return unitCounts();
        case 4:
            return methodCounts();
        case 5:
            return triageCounts();
        case 6:
            return monthCounts();
        default:
            return {};
    }
}

// Adds the row's group as a condition on top of where(), so the list holds the tests the row
// counted.
SearchStatement HpvAnalysis::testsOf(const SummaryRow& row) const {
    SearchStatement s = testStatement();
    SearchCondition& w = s.where;
    const QString code = row.value(kCode).toString();
    const int item = int(reportNames().indexOf(m_run.reportName));
    switch (item) {
        case 1:
            // The empty code is the awaited group: a null result or any result outside the known
            // codes.
            if (code.isEmpty())
                w.add(QStringLiteral("(hpv_tran.RESULT IS NULL OR hpv_tran.RESULT NOT IN %1)")
                          .arg(kKnownResults));
            else
                w.add(QStringLiteral("hpv_tran.RESULT = ?"), {code});
            break;
        case 2: {
            if (code.isEmpty()) {
                w.add(kAgeColumn + QStringLiteral(" IS NULL"));
                break;
            }
            // Bands are walked in order. Each band before the row's band is excluded, then the
            // row's own range is added. For the other-ages code no band matches, so all bands are
            // excluded. Worked: code "35" with bands 30 and 35 gives NOT(30–34) AND 35–39.
            w.add(kAgeColumn + QStringLiteral(" IS NOT NULL"));
            // In its band and in none before it; the other ages in no band.
            for (const AgeBand& b : ageBands(m_dm.db())) {
                if (code != kOtherAges && QString::number(b.from) == code) {
                    w.add(QStringLiteral("%1 >= ? AND %1 <= ?").arg(kAgeColumn), {b.from, b.to});
                    break;
                }
                addOutsideBand(w, b);
            }
            break;
        }
        case 3:
            if (code.isEmpty())
                w.add(QStringLiteral(
                    "(hpv_tran.HOSPITAL_CODE IS NULL OR hpv_tran.HOSPITAL_CODE = '')"));
            else
                w.add(QStringLiteral("hpv_tran.HOSPITAL_CODE = ?"), {code});
            break;
        case 4:
            // The same CASE as the count, so the code 'H' also finds tests without a method.
            w.add(kMethodValue + QStringLiteral(" = ?"), {code});
            break;
        case 5:
            w.add(QStringLiteral("hpv_tran.RESULT = 'PHR'"));
            // The whole triage CASE is repeated in the WHERE to keep only the row's outcome.
            w.add(triageValue() + QStringLiteral(" = ?"), {code});
            break;
        case 6: {
            // A valid month becomes its first to last day, and '' means no date. Any other text is
            // matched on its first seven characters, as monthCounts() grouped it.
            const QDate first = QDate::fromString(code + QStringLiteral("-01"), Qt::ISODate);
            if (first.isValid())
                w.addDateRange(QStringLiteral("hpv_tran.COLLECT_DATE"), first,
                               first.addMonths(1).addDays(-1));
            else if (code.isEmpty())
                w.add(QStringLiteral("hpv_tran.COLLECT_DATE IS NULL"));
            else
                w.add(QStringLiteral("substr(hpv_tran.COLLECT_DATE, 1, 7) = ?"), {code});
            break;
        }
        default:
            // No summary row of this report: no tests.
            w.add(QStringLiteral("0=1"));
            break;
    }
    return s;
}

ChartData HpvAnalysis::chart(const SummaryTable& table) const {
    ChartData c;
    const QString report = m_run.reportName;
    // No chart for a list report or an unknown report name.
    if (isList(report) || !reportNames().contains(report))
        return c;
    const bool shares = report == QLatin1String("hpv_list2") ||
                        report == QLatin1String("hpv_list5") ||
                        report == QLatin1String("hpv_list6");
    // Pie charts for results, methods and triage; bars for ages, units and months.
    c.kind = shares ? ChartData::Kind::Pie : ChartData::Kind::Bar;
    c.title = m_run.reportTitle;
    const bool months = report == QLatin1String("hpv_list7");
    for (const SummaryRow& row : table.rows) {
        const qint64 n = row.value(kNum).toLongLong();
        // A slice of nothing says nothing; a band without tests keeps its place among the bars.
        if (shares && n == 0)
            continue;
        const QString code = row.value(kCode).toString();
        const QDate month = QDate::fromString(code + QStringLiteral("-01"), Qt::ISODate);
        QString label = row.value(kDes).toString();
        // Months as "ม.ค. 67", the ages outside the bands shortly: labels short enough to stand
        // upright under their bars.
        if (months && month.isValid())
            label = thaiShortMonthName(month.month()) + QLatin1Char(' ') +
                    QString::number((month.year() + 543) % 100).rightJustified(2, QLatin1Char('0'));
        else if (report == QLatin1String("hpv_list3") && code == kOtherAges)
            label = QStringLiteral("อื่น ๆ");
        else if (report == QLatin1String("hpv_list3") && code.isEmpty())
            label = kUnstated;
        c.labels << label;
        c.values << double(n);
    }
    return c;
}

// The display fields testTexts() fills; the query has no columns for them.
QStringList HpvAnalysis::testFields() {
    return {hpvfield::kFullName,   hpvfield::kUnitName,   hpvfield::kLabName,
            hpvfield::kMethodName, hpvfield::kResultName, hpvfield::kStepName};
}

SearchResult::Compute HpvAnalysis::testTexts() {
    // Runs once per row. Unit and laboratory names fall back to their codes when the register
    // lacks them. The method uses the same 'S' test as kMethodValue, and the next-step text also
    // depends on whether the sample was self-collected.
    return [](SearchRow& r) {
        r.set(hpvfield::kFullName, fullName(r.text(hpvt::TITLE_NAME), r.text(hpvt::FIRST_NAME),
                                            r.text(hpvt::LAST_NAME)));
        const auto named = [&](const char* alias, const QString& code) {
            const QString name = r.text(QString::fromLatin1(alias)).trimmed();
            return name.isEmpty() ? code : name;
        };
        r.set(hpvfield::kUnitName, named("hu_name", r.text(hpvt::HOSPITAL_CODE)));
        r.set(hpvfield::kLabName, named("hl_name", r.text(hpvt::LAB_CODE)));
        const bool self = r.text(hpvt::COLLECT_METHOD) == QLatin1String("S");
        r.set(hpvfield::kMethodName,
              hpvMethodText(self ? HpvMethod::SelfSampled : HpvMethod::HealthWorker));
        r.set(hpvfield::kResultName, hpv::resultText(hpv::resultFromCode(r.text(hpvt::RESULT))));
        r.set(hpvfield::kStepName, hpv::stepText(hpv::stepFromCode(r.text(hpvt::NEXT_STEP)), self));
    };
}

// Whether the row's stored result counts as positive, as hpv::positive reads the result code.
bool HpvAnalysis::isPositive(const SearchRow& row) {
    return hpv::positive(hpv::resultFromCode(row.text(hpvt::RESULT)));
}

}  // namespace velmora
