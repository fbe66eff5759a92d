/*
 * Builds the VIA screening reports from a ViaReportRun: the criteria heading, the search condition
 * for its service dates and provider, the list of matching screenings, count tables grouped by one
 * value, the screenings behind one count row, and bar-chart data. Every query takes its filter
 * from where(), pastes that condition's SQL into its text and binds the condition's values in
 * order through runWhere. Each count method turns its grouped rows into SummaryRows with countRow,
 * then finish adds the sum and percentages and sorts them. counts() picks the count method by
 * report name. screeningsOf reads back the kCode and kList fields those rows carry to narrow the
 * list to one row's screenings, so the two sides must group and filter a value the same way.
 */
#include "ViaAnalysis.h"

#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "platform/ThaiSort.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QHash>
#include <algorithm>

namespace velmora {

namespace {

// A count report over one coded column of via_tran and the code list its values come from.
struct CodedField {
    // The run's report name that selects this field.
    const char* report;
    // The qualified column that codeCounts groups by and screeningsOf filters on; it is pasted
    // into the SQL text, not bound.
    const char* column;
    // The code list whose descriptions name the column's values.
    CodeListId list;
    // UTF-8 heading of the value column, returned by valueTitle.
    const char* title;
};

// Six reports share the one code-count path. A new coded report needs an entry here and its name
// in reportNames at position 2 or later, or isCountReport and chart will treat it as a list.
const CodedField kCodedFields[] = {
    {"via_pv", "via_tran.PV_RESULT", CodeListId::Pv, "ผลการตรวจภายใน"},
    {"via_cancer", "via_tran.DBT_CANCER", CodeListId::DbtCancer, "สงสัยมะเร็ง"},
    {"via_scj", "via_tran.SCJ_SEEN", CodeListId::Scj, "เห็น SCJ ชัดเจนทั้งหมด"},
    {"via_result", "via_tran.VIA_RESULT", CodeListId::Via, "ผลการตรวจ VIA"},
    {"via_cryo", "via_tran.CRYO_STATE", CodeListId::Cryo, "การจี้เย็น"},
    {"via_status", "via_tran.VIA_STATUS", CodeListId::ViaStatus, "สถานะ"},
};

// A linear search; nullptr tells callers to try the report names handled on their own.
const CodedField* codedField(const QString& report) {
    for (const CodedField& f : kCodedFields)
        if (report == QLatin1String(f.report))
            return &f;
    return nullptr;
}

// The referral reasons a screening can give, each a row of via_refer_reason: a code of either
// list, or a text of the two "other" boxes.
const QString kReasonA = QStringLiteral("REFER_A");
// Stored in a reason row's kList field, so screeningsOf knows which column to filter; each value
// must stay distinct from the others and from the empty list of the unstated row.
const QString kReasonB = QStringLiteral("REFER_B");
// The two "other" boxes are free text, so their rows carry no code and are told apart only by
// these list keys.
const QString kOtherGyn = QStringLiteral("GYN");
const QString kOtherNonGyn = QStringLiteral("NONGYN");

// Field names of a SummaryRow; kList is set only by reasonCounts, and kPercent only by finish.
const QString kList = QStringLiteral("LIST");
const QString kCode = QStringLiteral("code");
const QString kDes = QStringLiteral("DES");
const QString kNum = QStringLiteral("MNUM");
const QString kPercent = QStringLiteral("mpercent");
const QString kRank = QStringLiteral("RANK");  // 1 for the row of screenings without a value
const QString kKey = QStringLiteral("KEY");    // the value order within rank 0

// Matches NULL and the empty string alike, the same values the count queries fold into one group
// with COALESCE(…, ''); %1 fills both places with the column.
QString blank(const QString& column) {
    return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
}

// The exact negation of blank, so filled and blank rows split the screenings with no overlap or
// gap.
QString filled(const QString& column) {
    return QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(column);
}

// Binds the condition's values in the order it holds them, so a query must carry no placeholders
// but those inside the condition's SQL; returns what exec returns.
SqlQuery& runWhere(SqlQuery& q, const SearchCondition& where) {
    for (const QVariant& v : where.values())
        q.bind(v);
    return q.exec();
}

// Codes that are numbers sort as numbers ("2" before "10"), others as text after them.
QString codeKey(const QString& code) {
    bool number = false;
    const qlonglong n = code.toLongLong(&number);
    // Numbers are zero-padded to twelve digits behind a "0", e.g. "2" → "0000000000002" and "10" →
    // "0000000000010", so text comparison orders them numerically; a negative or non-numeric code
    // such as "A" becomes "1A" and sorts after every number.
    return number && n >= 0 ? QStringLiteral("0%1").arg(n, 12, 10, QLatin1Char('0'))
                            : QStringLiteral("1") + code;
}

// An empty code means "no value": rank 1 sends the row after all valued rows in finish, and its
// key is cleared; the percentage is added later by finish.
SummaryRow countRow(const QString& code, const QString& des, qint64 n, const QString& key) {
    return SummaryRow{{kCode, code},
                      {kDes, des},
                      {kNum, n},
                      {kRank, code.isEmpty() ? 1 : 0},
                      {kKey, code.isEmpty() ? QString() : key}};
}

}  // namespace

// Empty when the run covers every date and every provider; each part ends with spaces to keep it
// apart from the next.
QString viaCriteriaText(DataModule& dm, const ViaReportRun& run) {
    QString line;
    if (!run.allDates)
        line += QStringLiteral("วันที่ให้บริการ ตั้งแต่วันที่ ") + thaiDateShort(run.dateFrom) +
                QStringLiteral(" ถึงวันที่ ") + thaiDateShort(run.dateTo) + QStringLiteral("  ");
    if (!run.provider.isEmpty()) {
        // A provider since taken off the list is named by the code the screenings carry.
        QString name = dm.codes().list(CodeListId::Perform).desc(run.provider);
        if (name.isEmpty())
            name = run.provider;
        line += QStringLiteral("ผู้ให้บริการ ") + name + QStringLiteral("   ");
    }
    return line;
}

// The same two filters the criteria text describes, appended to a condition the caller owns.
void addViaConditions(const ViaReportRun& run, SearchCondition& where) {
    if (!run.allDates)
        where.addDateRange(QStringLiteral("via_tran.TR_DATE"), run.dateFrom, run.dateTo);
    if (!run.provider.isEmpty())
        where.add(QStringLiteral("via_tran.PERFORM_CODE = ?"), {run.provider});
}

ViaAnalysis::ViaAnalysis(DataModule& dm, ViaReportRun run) : m_dm(dm), m_run(std::move(run)) {}

QString ViaAnalysis::criteriaLine() const {
    return viaCriteriaText(m_dm, m_run);
}

// The order is relied on: the first two names are lists and every later one is a count report,
// which isCountReport tests by position.
const QStringList& ViaAnalysis::reportNames() {
    static const QStringList names = {
        QStringLiteral("via_list1"),        QStringLiteral("via_list4"),
        QStringLiteral("via_pv"),           QStringLiteral("via_cancer"),
        QStringLiteral("via_scj"),          QStringLiteral("via_result"),
        QStringLiteral("via_cryo"),         QStringLiteral("via_refer_hos"),
        QStringLiteral("via_refer_reason"), QStringLiteral("via_pap"),
        QStringLiteral("via_month"),        QStringLiteral("via_status")};
    return names;
}

bool ViaAnalysis::isCountReport(const QString& report) {
    // indexOf gives -1 for an unknown name, so unknown reports count as lists too.
    return reportNames().indexOf(report) >= 2;
}

// The heading of the value column; empty for via_list1 and for any name not handled here.
QString ViaAnalysis::valueTitle(const QString& report) {
    if (const CodedField* f = codedField(report))
        return QString::fromUtf8(f->title);
    if (report == QLatin1String("via_refer_hos"))
        return QStringLiteral("ส่งไปยัง");
    if (report == QLatin1String("via_refer_reason"))
        return QStringLiteral("เหตุผลการส่งต่อ");
    if (report == QLatin1String("via_pap"))
        return QStringLiteral("การส่งทำ Pap smear");
    if (report == QLatin1String("via_month"))
        return QStringLiteral("เดือน");
    if (report == QLatin1String("via_list4"))
        return QStringLiteral("บุคลากร");
    return {};
}

SearchCondition ViaAnalysis::where() const {
    // Built anew on each call with the dialect of the module's database, so each query gets its
    // own copy to bind.
    SearchCondition w(SqlDialect::forDatabase(m_dm.db()));
    addViaConditions(m_run, w);
    return w;
}

// Screenings matching the run's filter; 0 when the query yields no row.
qint64 ViaAnalysis::screeningCount() const {
    const SearchCondition w = where();
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT COUNT(*) FROM via_tran WHERE ") + w.sql());
    runWhere(q, w);
    return q.next() ? q.value(0).toLongLong() : 0;
}

SearchStatement ViaAnalysis::screeningStatement() const {
    // The columns the lists, their texts and the printouts read, not the whole row: a list of
    // every screening reads tens of thousands of them.
    return SearchStatement{
        .select = QStringLiteral("via_tran.TR_NO, via_tran.TR_DATE, via_tran.VIA_NO, "
                                 "via_tran.TITLE_NAME, via_tran.FIRST_NAME, via_tran.LAST_NAME, "
                                 "via_tran.AGE, via_tran.AREA_CODE, via_tran.VIA_RESULT, "
                                 "via_tran.VIA_STATUS, via_tran.VIA_SUM, via_tran.PERFORM_CODE, "
                                 "via_tran.HOSPITAL_CODE, via_tran.ID_NO"),
        .from = db::via_tran::table,
        .where = where(),
        .orderBy = QStringLiteral("via_tran.TR_DATE, via_tran.TR_NO")};
}

// The field is upper-cased before lookup, so only upper-case keys can ever match; nullopt for a
// field with no order.
std::optional<QString> ViaAnalysis::screeningListOrder(const QString& field) {
    static const QHash<QString, QString> orders = {
        {db::via_tran::TR_DATE, QStringLiteral("via_tran.TR_DATE")},
        {db::via_tran::VIA_NO, QStringLiteral("via_tran.VIA_NO")},
        {db::via_tran::AGE, QStringLiteral("via_tran.AGE")},
        // Names in Thai dictionary order.
        {QStringLiteral("FULL_NAME"),
         QStringLiteral("via_tran.FIRST_NAME_SORT, via_tran.LAST_NAME_SORT")},
        {db::id_area::CHANGWAT, QStringLiteral("via_tran.AREA_CODE")},
        {QStringLiteral("VIA"), QStringLiteral("via_tran.VIA_RESULT")},
        {QStringLiteral("VIA_STATUS_NAME"), QStringLiteral("via_tran.VIA_STATUS")},
        {QStringLiteral("VIA_SUM_NAME"), QStringLiteral("via_tran.VIA_SUM")},
    };
    const auto it = orders.constFind(field.toUpper());
    if (it == orders.cend())
        return std::nullopt;
    return *it;
}

// Ordered by the run's field, with TR_NO as the last key so screenings with equal values keep one
// order.
SearchStatement ViaAnalysis::screeningList() const {
    SearchStatement s = screeningStatement();
    // The selector's first order is "via_no"; anything the list does not know keeps it.
    const QString order =
        screeningListOrder(m_run.orderField).value_or(*screeningListOrder(db::via_tran::VIA_NO));
    s.orderBy = order + QStringLiteral(", via_tran.TR_NO");
    return s;
}

// sumA is the sum of the row counts, while percentages divide by totalCount, which can be smaller
// (see reasonCounts): 40 of 160 screenings gives 25.0. With totalCount 0 every percentage is null.
void ViaAnalysis::finish(SummaryTable& t, const QString& valueOrder) const {
    qint64 sum = 0;
    for (const SummaryRow& row : t.rows)
        sum += row.value(kNum).toLongLong();
    t.sumA = sum;
    for (SummaryRow& row : t.rows)
        row[kPercent] =
            t.totalCount > 0
                ? QVariant(double(row.value(kNum).toLongLong()) * 100 / double(t.totalCount))
                : QVariant();
    // The value order (the row without a value last), then by count when asked; ties keep
    // the value order.
    std::stable_sort(t.rows.begin(), t.rows.end(), [&](const SummaryRow& a, const SummaryRow& b) {
        const int ra = a.value(kRank).toInt(), rb = b.value(kRank).toInt();
        if (ra != rb)
            return ra < rb;
        // DES sorts by the Thai key of the description; hospitalCounts asks for it because its
        // rows carry no key.
        if (valueOrder == QLatin1String("DES"))
            return thaiSortKey(a.value(kDes).toString()) < thaiSortKey(b.value(kDes).toString());
        return a.value(kKey).toString() < b.value(kKey).toString();
    });
    // The selector's order of the provider counts is "COUNT(*)".
    if (m_run.orderField == kNum ||
        m_run.orderField.compare(QLatin1String("COUNT(*)"), Qt::CaseInsensitive) == 0)
        std::stable_sort(t.rows.begin(), t.rows.end(),
                         [](const SummaryRow& a, const SummaryRow& b) {
                             // Ascending by count only; the sort is stable so equal counts keep
                             // the value order, but the unstated row no longer stays last and
                             // lands by its count.
                             return a.value(kNum).toLongLong() < b.value(kNum).toLongLong();
                         });
}

SummaryTable ViaAnalysis::providers() const {
    // Each code joined within the provider list only: a code that some other list also holds
    // keeps its screenings, and a provider taken off the list is named by the name the
    // screenings carry.
    const SearchCondition w = where();
    // COALESCE groups NULL and empty codes as one row; MAX picks one name within each group, and
    // the join condition on ID_TYPE keeps other lists' codes from matching.
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT COALESCE(via_tran.PERFORM_CODE, ''), MAX(s.ID_DESC), "
                              "MAX(via_tran.PERFORM_NAME), COUNT(*) "
                              "FROM via_tran LEFT JOIN id_setup s "
                              "ON s.ID_CODE = via_tran.PERFORM_CODE AND s.ID_TYPE = 'PER_CODE' "
                              "WHERE %1 GROUP BY COALESCE(via_tran.PERFORM_CODE, '')")
                   .arg(w.sql()));
    runWhere(q, w);
    SummaryTable t;
    while (q.next()) {
        const QString code = q.value(0).toString();
        QString name = q.value(1).toString();
        // Names fall back from the list's name to the name saved on the screening, then to the
        // code, and to kViaUnstated for an empty code.
        if (name.isEmpty())
            name = q.value(2).toString();
        if (name.isEmpty())
            name = code.isEmpty() ? kViaUnstated : code;
        const qint64 n = q.value(3).toLongLong();
        // The key is the raw code, so provider codes sort as text: "10" before "2", unlike
        // codeCounts.
        t.rows << countRow(code, name, n, code);
        t.totalCount += n;
    }
    finish(t, {});
    return t;
}

// The column text comes from kCodedFields and fills both %1 places.
SummaryTable ViaAnalysis::codeCounts(const QString& column, CodeListId list) const {
    const SearchCondition w = where();
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT COALESCE(%1, ''), COUNT(*) FROM via_tran "
                                         "WHERE %2 GROUP BY COALESCE(%1, '')")
                              .arg(column, w.sql()));
    runWhere(q, w);
    const CodeList& names = m_dm.codes().list(list);
    SummaryTable t;
    while (q.next()) {
        const QString code = q.value(0).toString();
        // An empty code is the group of NULL and empty values.
        QString name = code.isEmpty() ? kViaUnstated : names.desc(code);
        // A code missing from its list keeps its row, shown by its code.
        if (name.isEmpty())
            name = code;
        const qint64 n = q.value(1).toLongLong();
        // codeKey makes numeric codes sort by value.
        t.rows << countRow(code, name, n, codeKey(code));
        t.totalCount += n;
    }
    finish(t, {});
    return t;
}

SummaryTable ViaAnalysis::hospitalCounts() const {
    const SearchCondition w = where();
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT COALESCE(via_tran.REFER_TO_HOS, ''), MAX(h.NAME), "
                                         "MAX(via_tran.REFER_TO_HOS_NAME), COUNT(*) "
                                         "FROM via_tran LEFT JOIN id_hospital h "
                                         "ON h.CODE = via_tran.REFER_TO_HOS "
                                         "WHERE %1 GROUP BY COALESCE(via_tran.REFER_TO_HOS, '')")
                              .arg(w.sql()));
    runWhere(q, w);
    SummaryTable t;
    while (q.next()) {
        const QString code = q.value(0).toString();
        // The register's name; for a code the register no longer holds, the name the
        // screening was saved with, else the code.
        QString name = q.value(1).toString();
        if (name.isEmpty())
            name = q.value(2).toString();
        if (name.isEmpty())
            name = code.isEmpty() ? kViaUnstated : code;
        const qint64 n = q.value(3).toLongLong();
        // No key: finish orders these rows only by the Thai sort of their names.
        t.rows << countRow(code, name, n, QString());
        t.totalCount += n;
    }
    finish(t, QStringLiteral("DES"));
    return t;
}

SummaryTable ViaAnalysis::reasonCounts() const {
    // A screening counts once under each reason it gives (a code of either list, a text in
    // either "other" box), and once under "ไม่ระบุ" when it gives none: the rows may add up
    // to more than the screenings, and each percentage is the share of the screenings that
    // gave that reason.
    const SearchCondition w = where();
    // One row per combination of the two codes and the two box flags; the later loop splits each
    // combination into its reasons.
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT COALESCE(via_tran.REFER_REASON_A, ''), "
                              "COALESCE(via_tran.REFER_REASON_B, ''), "
                              "CASE WHEN %1 THEN 1 ELSE 0 END, CASE WHEN %2 THEN 1 ELSE 0 END, "
                              "COUNT(*) FROM via_tran WHERE %3 GROUP BY 1, 2, 3, 4")
                   .arg(filled(QStringLiteral("via_tran.REFER_OTH_GYN")),
                        filled(QStringLiteral("via_tran.REFER_OTH_NON_GYN")), w.sql()));
    runWhere(q, w);
    struct Count {
        QString list, code;
        qint64 n = 0;
    };
    // The \x1f separator keeps list and code apart, so list "AB" with code "C" cannot share a key
    // with list "A" and code "BC"; iteration follows QMap key order before finish sorts.
    QMap<QString, Count> counts;  // by list and code
    SummaryTable t;
    const auto add = [&](const QString& list, const QString& code, qint64 n) {
        Count& c = counts[list + QLatin1Char('\x1f') + code];
        c.list = list;
        c.code = code;
        c.n += n;
    };
    while (q.next()) {
        const QString a = q.value(0).toString(), b = q.value(1).toString();
        const bool gyn = q.value(2).toInt() != 0, nonGyn = q.value(3).toInt() != 0;
        const qint64 n = q.value(4).toLongLong();
        // Each screening adds to totalCount once, however many reasons it gives: 100 screenings of
        // which 30 give both an A and a B code yield rows summing to 130, while percentages stay
        // shares of 100.
        t.totalCount += n;
        if (!a.isEmpty())
            add(kReasonA, a, n);
        if (!b.isEmpty())
            add(kReasonB, b, n);
        if (gyn)
            add(kOtherGyn, {}, n);
        if (nonGyn)
            add(kOtherNonGyn, {}, n);
        // The unstated row takes only screenings with all four reasons empty, the same test
        // screeningsOf builds from blank.
        if (a.isEmpty() && b.isEmpty() && !gyn && !nonGyn)
            add({}, {}, n);
    }
    const CodeList& listA = m_dm.codes().list(CodeListId::ReferA);
    const CodeList& listB = m_dm.codes().list(CodeListId::ReferB);
    for (const Count& c : counts) {
        QString name;
        QString key;
        if (c.list == kReasonA || c.list == kReasonB) {
            name = (c.list == kReasonA ? listA : listB).desc(c.code);
            if (name.isEmpty())
                name = c.code;
            // The prefix puts list A codes before list B codes, then the two boxes (3, 4): code
            // "5" of list A keys as "10000000000005".
            key =
                (c.list == kReasonA ? QStringLiteral("1") : QStringLiteral("2")) + codeKey(c.code);
        } else if (c.list == kOtherGyn) {
            name = QStringLiteral("ปัญหาทางนรีเวชอื่น");
            key = QStringLiteral("3");
        } else if (c.list == kOtherNonGyn) {
            name = QStringLiteral("ปัญหาอื่นที่มิใช่ทางนรีเวช");
            key = QStringLiteral("4");
        } else {
            name = kViaUnstated;
        }
        SummaryRow row = countRow(c.code, name, c.n, key);
        // Overrides what countRow set from the empty code: the two box rows also have no code but
        // must stay in rank 0 with their keys, and only the row with no list goes last.
        row[kList] = c.list;
        row[kRank] = c.list.isEmpty() ? 1 : 0;
        row[kKey] = key;
        t.rows << row;
    }
    finish(t, {});
    return t;
}

SummaryTable ViaAnalysis::papCounts() const {
    // Sent for a Pap smear: the day of the smear is recorded.
    const SearchCondition w = where();
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT CASE WHEN %1 THEN 'Y' ELSE 'N' END, COUNT(*) "
                                         "FROM via_tran WHERE %2 GROUP BY 1")
                              .arg(filled(QStringLiteral("via_tran.PAP_DATE")), w.sql()));
    runWhere(q, w);
    SummaryTable t;
    while (q.next()) {
        // Codes Y and N are both non-empty, so both rows are rank 0; keys 1 and 2 put the sent row
        // first.
        const bool sent = q.value(0).toString() == QLatin1String("Y");
        const qint64 n = q.value(1).toLongLong();
        t.rows << countRow(
            sent ? QStringLiteral("Y") : QStringLiteral("N"),
            sent ? QStringLiteral("ส่งทำ Pap smear") : QStringLiteral("ไม่ได้ส่งทำ Pap smear"), n,
            sent ? QStringLiteral("1") : QStringLiteral("2"));
        t.totalCount += n;
    }
    finish(t, {});
    return t;
}

SummaryTable ViaAnalysis::monthCounts() const {
    // Dates are ISO text on both engines: the month is the first seven characters.
    const SearchCondition w = where();
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT COALESCE(substr(via_tran.TR_DATE, 1, 7), ''), COUNT(*) "
                              "FROM via_tran WHERE %1 GROUP BY 1")
                   .arg(w.sql()));
    runWhere(q, w);
    SummaryTable t;
    while (q.next()) {
        const QString month = q.value(0).toString();
        // "2024-03" becomes 1 March 2024 and is named by thaiMonthName(3) and 2567; a value that
        // is not a valid month is shown as it stands.
        const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
        const QString name = month.isEmpty()   ? kViaUnstated
                             : first.isValid() ? thaiMonthName(first.month()) + QLatin1Char(' ') +
                                                     QString::number(first.year() + 543)
                                               : month;
        const qint64 n = q.value(1).toLongLong();
        // The key is the month text itself, which as ISO text sorts in time order.
        t.rows << countRow(month, name, n, month);
        t.totalCount += n;
    }
    finish(t, {});
    return t;
}

// Empty for the two list reports and any unknown name.
SummaryTable ViaAnalysis::counts() const {
    const QString report = m_run.reportName;
    if (const CodedField* f = codedField(report))
        return codeCounts(QString::fromLatin1(f->column), f->list);
    if (report == QLatin1String("via_refer_hos"))
        return hospitalCounts();
    if (report == QLatin1String("via_refer_reason"))
        return reasonCounts();
    if (report == QLatin1String("via_pap"))
        return papCounts();
    if (report == QLatin1String("via_month"))
        return monthCounts();
    return {};
}

// Narrows the run's screenings to those counted in one row, rebuilding for each report the test
// its count query grouped by.
SearchStatement ViaAnalysis::screeningsOf(const SummaryRow& row) const {
    SearchStatement s = screeningStatement();
    SearchCondition& w = s.where;
    const QString report = m_run.reportName;
    const QString code = row.value(kCode).toString();
    // An empty code selects NULL and empty values alike, matching the COALESCE grouping of the
    // counts.
    const auto byCode = [&](const QString& column) {
        if (code.isEmpty())
            w.add(blank(column));
        else
            w.add(column + QStringLiteral(" = ?"), {code});
    };
    if (report == QLatin1String("via_list4")) {
        byCode(QStringLiteral("via_tran.PERFORM_CODE"));
    } else if (const CodedField* f = codedField(report)) {
        byCode(QString::fromLatin1(f->column));
    } else if (report == QLatin1String("via_refer_hos")) {
        byCode(QStringLiteral("via_tran.REFER_TO_HOS"));
    } else if (report == QLatin1String("via_refer_reason")) {
        // The list field tells which column the code belongs to; the row with no list needs all
        // four reasons empty.
        const QString list = row.value(kList).toString();
        if (list == kReasonA)
            w.add(QStringLiteral("via_tran.REFER_REASON_A = ?"), {code});
        else if (list == kReasonB)
            w.add(QStringLiteral("via_tran.REFER_REASON_B = ?"), {code});
        else if (list == kOtherGyn)
            w.add(filled(QStringLiteral("via_tran.REFER_OTH_GYN")));
        else if (list == kOtherNonGyn)
            w.add(filled(QStringLiteral("via_tran.REFER_OTH_NON_GYN")));
        else
            for (const char* column : {"via_tran.REFER_REASON_A", "via_tran.REFER_REASON_B",
                                       "via_tran.REFER_OTH_GYN", "via_tran.REFER_OTH_NON_GYN"})
                w.add(blank(QString::fromLatin1(column)));
    } else if (report == QLatin1String("via_pap")) {
        // Y is the filled smear date, anything else its blank.
        w.add(code == QLatin1String("Y") ? filled(QStringLiteral("via_tran.PAP_DATE"))
                                         : blank(QStringLiteral("via_tran.PAP_DATE")));
    } else if (report == QLatin1String("via_month")) {
        // A valid month becomes its first to last day, e.g. "2024-02" → 1 to 29 February 2024; a
        // non-empty value that is no month is matched on its first seven characters.
        const QDate first = QDate::fromString(code + QStringLiteral("-01"), Qt::ISODate);
        if (first.isValid())
            w.addDateRange(QStringLiteral("via_tran.TR_DATE"), first,
                           first.addMonths(1).addDays(-1));
        else if (code.isEmpty())
            w.add(blank(QStringLiteral("via_tran.TR_DATE")));
        else
            w.add(QStringLiteral("substr(via_tran.TR_DATE, 1, 7) = ?"), {code});
    }
    s.orderBy = QStringLiteral("via_tran.TR_DATE, via_tran.TR_NO");
    return s;
}

ChartData ViaAnalysis::chart(const SummaryTable& table) const {
    ChartData c;
    // Lists get an empty chart.
    if (!isCountReport(m_run.reportName))
        return c;
    c.kind = ChartData::Kind::Bar;
    c.title = m_run.reportTitle;
    const bool months = m_run.reportName == QLatin1String("via_month");
    for (const SummaryRow& row : table.rows) {
        // Months under their bars as "ม.ค. 67", short enough to stand upright side by side.
        const QDate month =
            QDate::fromString(row.value(kCode).toString() + QStringLiteral("-01"), Qt::ISODate);
        // Months read as the short name and the two last digits of the Buddhist year, padded: 2024
        // → 67, 2057 → 2600 → "00".
        c.labels << (months && month.isValid()
                         ? thaiShortMonthName(month.month()) + QLatin1Char(' ') +
                               QString::number((month.year() + 543) % 100)
                                   .rightJustified(2, QLatin1Char('0'))
                         : row.value(kDes).toString());
        c.values << double(row.value(kNum).toLongLong());
    }
    return c;
}

// The names of the columns screeningTexts computes for each row.
QStringList ViaAnalysis::screeningFields() {
    return {QStringLiteral("full_name"),   QStringLiteral("tumbon"),
            QStringLiteral("amphor"),      QStringLiteral("changwat"),
            QStringLiteral("via"),         QStringLiteral("via_status_name"),
            QStringLiteral("via_sum_name")};
}

SearchResult::Compute ViaAnalysis::screeningTexts(DataModule& dm) {
    namespace via = db::via_tran;
    DataModule* data = &dm;  // the lists are looked up per row: a reload may move them
    return [data](SearchRow& r) {
        r.set(QStringLiteral("full_name"),
              fullName(r.text(via::TITLE_NAME), r.text(via::FIRST_NAME), r.text(via::LAST_NAME)));
        // An empty area code gives empty place names without a cache lookup.
        const QString area = r.text(via::AREA_CODE);
        const AreaCache& areas = data->areas();
        r.set(QStringLiteral("tumbon"), area.isEmpty() ? QString() : areas.tumbon(area));
        r.set(QStringLiteral("amphor"), area.isEmpty() ? QString() : areas.amphor(area));
        r.set(QStringLiteral("changwat"), area.isEmpty() ? QString() : areas.changwat(area));
        CodeLists& codes = data->codes();
        // Each coded column is shown by its description in its code list.
        r.set(QStringLiteral("via"), codes.list(CodeListId::Via).desc(r.text(via::VIA_RESULT)));
        r.set(QStringLiteral("via_status_name"),
              codes.list(CodeListId::ViaStatus).desc(r.text(via::VIA_STATUS)));
        r.set(QStringLiteral("via_sum_name"),
              codes.list(CodeListId::ViaSum).desc(r.text(via::VIA_SUM)));
    };
}

}  // namespace velmora
