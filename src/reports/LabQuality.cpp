#include "LabQuality.h"

#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "platform/ThaiSort.h"
#include "records/CodeLists.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/Schema.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <memory>

namespace velmora {

namespace {

const QString kUnnamed = QStringLiteral("ไม่ระบุ");

// The chosen ASC and SIL items of a result, read in one look-up: 1 for ASC items only, 2 for
// SIL items only, 3 for both, NULL for neither. They are items of the category "Epithelial cell
// abnormalities" (200), so only results of that category are looked at, a small share of them,
// instead of every result with its dozen CATE_2 rows.
//
// A squamous intraepithelial lesion whose grade the reader left open (241) is a SIL all the
// same: leaving it out would raise the ratio toward its limit.
const QStringList kAscItems = {QStringLiteral("211"), QStringLiteral("212")};
const QStringList kSilItems = {QStringLiteral("221"), QStringLiteral("222"), QStringLiteral("231"),
                               QStringLiteral("232"), QStringLiteral("233"), QStringLiteral("234"),
                               QStringLiteral("241")};

struct BoundSql {
    QString sql;
    QVariantList values;  // in the order of the statement's marks
};

BoundSql itemSides() {
    BoundSql b;
    b.sql = QStringLiteral(
                "CASE WHEN pap_lab.CATE = ? THEN "
                "(SELECT SUM(DISTINCT CASE WHEN s.CATE_SUB IN (%1) THEN 1 ELSE 2 END) "
                "FROM pap_lab_sub s WHERE s.TR_NO = pap_lab.TR_NO AND s.CATE_TYPE = ? "
                "AND s.SELECT_FLAG = ? AND s.CATE_SUB IN (%2)) END")
                .arg(parameterMarks(kAscItems.size()),
                     parameterMarks(kAscItems.size() + kSilItems.size()));
    b.values << QStringLiteral("200");
    for (const QString& code : kAscItems)
        b.values << code;
    b.values << QStringLiteral("CATE_2") << QStringLiteral("Y");
    for (const QString& code : kAscItems + kSilItems)
        b.values << code;
    return b;
}

CodeListId readerList(QualityLevel level) {
    switch (level) {
        case QualityLevel::Screener:
            return CodeListId::Lab;
        case QualityLevel::Cytotechnologist:
            return CodeListId::Cyto;
        default:
            return CodeListId::Patho;
    }
}

// Whole days between two ISO dates (or date-times), as the civil calendar counts them.
std::optional<int> daysBetween(const QVariant& from, const QVariant& to) {
    const QDate a = dateFromDb(from), b = dateFromDb(to);
    if (!a.isValid() || !b.isValid())
        return std::nullopt;
    return int(a.daysTo(b));
}

// What a result is, as one whole number worked out by the query: bit 0 unsatisfactory, bits 1-2
// the general category (1: 100, 2: 200, 3: 300, 0: none), bits 3-4 its ASC and SIL items (as
// itemSides()). Numbers come from the driver far faster than texts.
const char kResultKind[] =
    "(CASE WHEN pap_lab.ADEQUACY = '030' THEN 1 ELSE 0 END) + "
    "(CASE pap_lab.CATE WHEN '100' THEN 2 WHEN '200' THEN 4 WHEN '300' THEN 6 ELSE 0 END) + "
    "8 * COALESCE(%1, 0)";

void count(QualityFigures& f, int kind, std::optional<int> days) {
    ++f.results;
    if (kind & 1)
        ++f.unsatisfactory;
    switch ((kind >> 1) & 3) {
        case 1:
            ++f.cate100;
            break;
        case 2:
            ++f.cate200;
            break;
        case 3:
            ++f.cate300;
            break;
    }
    if (kind & 8)
        ++f.asc;
    if (kind & 16)
        ++f.sil;
    if (days && *days >= 0)
        f.turnaround.add(*days);
    else
        ++f.undated;
}

QString hospitalName(DataModule& dm, const QString& code) {
    SqlQuery q(dm.db(), QStringLiteral("SELECT TITLE, NAME FROM id_hospital WHERE CODE = ?"));
    q.bind(code).exec();
    return q.next() ? q.text(db::id_hospital::TITLE) + q.text(db::id_hospital::NAME) : QString();
}

// The name the results of a laboratory not on the register give it.
QString storedLabName(DataModule& dm, const QString& code) {
    return scalar(dm.db(),
                  QStringLiteral("SELECT MAX(HOSPITAL_LAB_NAME) FROM pap_lab "
                                 "WHERE HOSPITAL_LAB_CODE = ?"),
                  {code})
        .toString();
}

}  // namespace

void TurnaroundDays::add(int days) {
    if (days < 0)
        return;
    if (size_t(days) >= m_perDay.size())
        m_perDay.resize(size_t(days) + 1, 0);
    ++m_perDay[size_t(days)];
    ++m_count;
}

int TurnaroundDays::valueAt(qint64 rank) const {
    qint64 seen = 0;
    for (size_t d = 0; d < m_perDay.size(); ++d) {
        seen += m_perDay[d];
        if (seen > rank)
            return int(d);
    }
    return int(m_perDay.size()) - 1;
}

std::optional<double> TurnaroundDays::median() const {
    if (m_count == 0)
        return std::nullopt;
    if (m_count % 2 == 1)
        return valueAt(m_count / 2);
    return (valueAt(m_count / 2 - 1) + valueAt(m_count / 2)) / 2.0;
}

std::optional<double> TurnaroundDays::percentile90() const {
    if (m_count == 0)
        return std::nullopt;
    // ceil(0.9 n) in whole numbers, as a rank from 1.
    const qint64 rank = (9 * m_count + 9) / 10;
    return valueAt(rank - 1);
}

double QualityFigures::share(qint64 n) const {
    return results > 0 ? 100.0 * double(n) / double(results) : 0.0;
}

std::optional<double> QualityFigures::ascSilRatio() const {
    if (sil == 0)
        return std::nullopt;
    return double(asc) / double(sil);
}

double HpvLabFigures::invalidRate() const {
    return tests > 0 ? 100.0 * double(invalid) / double(tests) : 0.0;
}

double HpvLabFigures::positivity(qint64 n) const {
    return valid() > 0 ? 100.0 * double(n) / double(valid()) : 0.0;
}

const QVector<QualityReference>& qualityReferences() {
    // The ranges commonly cited for gynaecological cytology: unsatisfactory specimens at most
    // 5% (conventional smears; liquid-based preparations run nearer 1%), ASC in 2-5% of the
    // results and at most three ASC for every SIL, and results out within 7 days for half of
    // them and within 14 days for nine in ten.
    static const QVector<QualityReference> refs = {
        {QualityMeasure::UnsatisfactoryRate, std::nullopt, 5.0, QStringLiteral("ไม่เกิน 5%")},
        {QualityMeasure::AscRate, 2.0, 5.0, QStringLiteral("2-5%")},
        {QualityMeasure::AscSilRatio, std::nullopt, 3.0, QStringLiteral("ไม่เกิน 3:1")},
        {QualityMeasure::TurnaroundMedian, std::nullopt, 7.0, QStringLiteral("ไม่เกิน 7 วัน")},
        {QualityMeasure::TurnaroundP90, std::nullopt, 14.0, QStringLiteral("ไม่เกิน 14 วัน")},
        // HPV DNA tests: at most 3% of the samples invalid, and results out within 14 days
        // (held to nine in ten of them, so the median is within it too).
        {QualityMeasure::HpvInvalidRate, std::nullopt, 3.0, QStringLiteral("ไม่เกิน 3%")},
        {QualityMeasure::HpvTurnaroundP90, std::nullopt, 14.0, QStringLiteral("ไม่เกิน 14 วัน")},
    };
    return refs;
}

const QualityReference& qualityReference(QualityMeasure measure) {
    for (const QualityReference& r : qualityReferences())
        if (r.measure == measure)
            return r;
    return qualityReferences().front();
}

bool outsideReference(QualityMeasure measure, double value) {
    const QualityReference& r = qualityReference(measure);
    // Figures are compared as they are shown (two decimals): 5.001% shows as 5.00 and is in.
    const double shown = std::round(value * 100.0) / 100.0;
    return (r.low && shown < *r.low) || (r.high && shown > *r.high);
}

LabQuality::LabQuality(DataModule& dm, LabQualityRun run) : m_dm(dm), m_run(std::move(run)) {}

QString LabQuality::criteriaLine() const {
    QString line;
    if (m_run.from.isValid() || m_run.to.isValid()) {
        line += QStringLiteral("วันที่รายงานผล");
        if (m_run.from.isValid())
            line += QStringLiteral(" ตั้งแต่วันที่ ") + thaiDateShort(m_run.from);
        if (m_run.to.isValid())
            line += QStringLiteral(" ถึงวันที่ ") + thaiDateShort(m_run.to);
        line += QStringLiteral("  ");
    }
    if (!m_run.lab.isEmpty()) {
        QString name = hospitalName(m_dm, m_run.lab);
        if (name.isEmpty())
            name = m_run.lab;
        line += QStringLiteral("ห้องปฏิบัติการ ") + name + QStringLiteral("   ");
    }
    return line;
}

QString LabQuality::codeColumn(QualityLevel level) {
    switch (level) {
        case QualityLevel::Laboratory:
            return QStringLiteral("pap_lab.HOSPITAL_LAB_CODE");
        case QualityLevel::Screener:
            return QStringLiteral("pap_lab.SCREENER_CODE");
        case QualityLevel::Cytotechnologist:
            return QStringLiteral("pap_lab.CYTO_CODE");
        case QualityLevel::Pathologist:
            return QStringLiteral("pap_lab.PATHO_CODE");
    }
    return {};
}

SearchCondition LabQuality::where() const {
    SearchCondition w(SqlDialect::forDatabase(m_dm.db()));
    if (m_run.from.isValid() && m_run.to.isValid()) {
        w.addDateRange(QStringLiteral("pap_lab.REPORT_DATE"), m_run.from, m_run.to);
    } else if (m_run.from.isValid()) {
        w.add(QStringLiteral("pap_lab.REPORT_DATE >= ?"), {dbDate(m_run.from)});
    } else if (m_run.to.isValid()) {
        // Results without a report date are not "up to" any date.
        w.add(QStringLiteral("pap_lab.REPORT_DATE < ?"), {dbDate(m_run.to.addDays(1))});
    }
    if (!m_run.lab.isEmpty())
        w.add(QStringLiteral("pap_lab.HOSPITAL_LAB_CODE = ?"), {m_run.lab});
    return w;
}

QualityTables LabQuality::figures() const {
    const SearchCondition w = where();
    const BoundSql sides = itemSides();
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT pap_lab.HOSPITAL_LAB_CODE, pap_lab.SCREENER_CODE, "
                              "pap_lab.CYTO_CODE, pap_lab.PATHO_CODE, pap_lab.RECEIVE_DATE, "
                              "pap_lab.REPORT_DATE, %1 FROM pap_lab WHERE %2")
                   .arg(QString::fromLatin1(kResultKind).arg(sides.sql), w.sql()));
    for (const QVariant& v : sides.values)
        q.bind(v);
    for (const QVariant& v : w.values())
        q.bind(v);
    q.exec();

    QualityTables t;
    // Per level: code -> row, and the row of the code before (results come in runs of one
    // laboratory and reader, which then need no look-up).
    std::array<QHash<QString, int>, 4> index;
    std::array<QString, 4> lastCode;
    std::array<int, 4> lastRow = {-1, -1, -1, -1};
    QSqlQuery& rows = q.raw();
    while (rows.next()) {
        const int kind = rows.value(6).toInt();
        const std::optional<int> days = daysBetween(rows.value(4), rows.value(5));
        count(t.total, kind, days);
        for (int level = 0; level < 4; ++level) {
            const QString code = rows.value(level).toString();
            if (lastRow[level] < 0 || code != lastCode[level]) {
                auto it = index[level].constFind(code);
                if (it == index[level].cend()) {
                    it = index[level].insert(code, int(t.levels[level].size()));
                    QualityFigures f;
                    f.code = code;
                    t.levels[level] << f;
                }
                lastRow[level] = *it;
                lastCode[level] = code;
            }
            count(t.levels[level][lastRow[level]], kind, days);
        }
    }

    // Names: laboratories from the hospital register (else as their results name them),
    // readers from the staff list of their role; a code on neither list stands for itself.
    for (QualityLevel level : kQualityLevels) {
        QVector<QualityFigures>& rows = t.levels[int(level)];
        for (QualityFigures& f : rows) {
            if (f.code.isEmpty()) {
                f.name = kUnnamed;
                continue;
            }
            if (level == QualityLevel::Laboratory) {
                f.name = hospitalName(m_dm, f.code);
                if (f.name.isEmpty())
                    f.name = storedLabName(m_dm, f.code);
            } else {
                f.name = m_dm.codes().list(readerList(level)).desc(f.code);
            }
            if (f.name.isEmpty())
                f.name = f.code;
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const QualityFigures& a, const QualityFigures& b) {
                             if (a.code.isEmpty() != b.code.isEmpty())
                                 return b.code.isEmpty();
                             return thaiSortKey(a.name) < thaiSortKey(b.name);
                         });
    }
    t.total.name = QStringLiteral("รวม");
    return t;
}

HpvLabTables LabQuality::hpvFigures() const {
    using R = hpv::Result;
    QStringList results;
    for (R r : {R::Negative, R::Hpv16, R::Hpv18, R::OtherHighRisk, R::Invalid})
        results << hpv::resultCode(r);
    SearchCondition w(SqlDialect::forDatabase(m_dm.db()));
    w.add(QStringLiteral("hpv_tran.RESULT IN (%1)").arg(parameterMarks(int(results.size()))),
          QVariantList(results.cbegin(), results.cend()));
    if (m_run.from.isValid() && m_run.to.isValid()) {
        w.addDateRange(QStringLiteral("hpv_tran.REPORT_DATE"), m_run.from, m_run.to);
    } else if (m_run.from.isValid()) {
        w.add(QStringLiteral("hpv_tran.REPORT_DATE >= ?"), {dbDate(m_run.from)});
    } else if (m_run.to.isValid()) {
        w.add(QStringLiteral("hpv_tran.REPORT_DATE < ?"), {dbDate(m_run.to.addDays(1))});
    }
    if (!m_run.lab.isEmpty())
        w.add(QStringLiteral("hpv_tran.LAB_CODE = ?"), {m_run.lab});
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT hpv_tran.LAB_CODE, hpv_tran.RESULT, "
                                         "hpv_tran.RECEIVE_DATE, hpv_tran.REPORT_DATE "
                                         "FROM hpv_tran WHERE %1")
                              .arg(w.sql()));
    for (const QVariant& v : w.values())
        q.bind(v);
    q.exec();

    HpvLabTables t;
    QHash<QString, int> index;
    const auto count = [](HpvLabFigures& f, R result, std::optional<int> days) {
        ++f.tests;
        f.invalid += result == R::Invalid ? 1 : 0;
        f.hpv16 += result == R::Hpv16 ? 1 : 0;
        f.hpv18 += result == R::Hpv18 ? 1 : 0;
        f.otherHighRisk += result == R::OtherHighRisk ? 1 : 0;
        if (days && *days >= 0)
            f.turnaround.add(*days);
        else
            ++f.undated;
    };
    QSqlQuery& rows = q.raw();
    while (rows.next()) {
        const QString code = rows.value(0).toString().trimmed();
        const R result = hpv::resultFromCode(rows.value(1).toString());
        const std::optional<int> days = daysBetween(rows.value(2), rows.value(3));
        auto it = index.constFind(code);
        if (it == index.cend()) {
            it = index.insert(code, int(t.rows.size()));
            HpvLabFigures f;
            f.code = code;
            t.rows << f;
        }
        count(t.rows[*it], result, days);
        count(t.total, result, days);
    }
    for (HpvLabFigures& f : t.rows) {
        f.name = f.code.isEmpty() ? kUnnamed : hospitalName(m_dm, f.code);
        if (f.name.isEmpty())
            f.name = f.code;
    }
    std::stable_sort(t.rows.begin(), t.rows.end(),
                     [](const HpvLabFigures& a, const HpvLabFigures& b) {
                         if (a.code.isEmpty() != b.code.isEmpty())
                             return b.code.isEmpty();
                         return thaiSortKey(a.name) < thaiSortKey(b.name);
                     });
    t.total.name = QStringLiteral("รวม");
    return t;
}

SearchStatement LabQuality::resultsOf(QualityLevel level, const QualityFigures* row) const {
    SearchStatement s{
        .select = QStringLiteral(
            "pap_lab.TRAN_NO, pap_lab.TR_NO, pap_lab.CYTO_NO, pap_lab.HOSPITAL_LAB_CODE, "
            "pap_lab.HOSPITAL_LAB_NAME, pap_lab.RECEIVE_DATE, pap_lab.REPORT_DATE, "
            "pap_lab.ADEQUACY, pap_lab.CATE, pap_lab.SCREENER_NAME, pap_lab.CYTO_NAME, "
            "pap_lab.PATHO_NAME, pap_tran.PAP_NO, pap_tran.TITLE_NAME, pap_tran.FIRST_NAME, "
            "pap_tran.LAST_NAME"),
        .from = QStringLiteral("pap_lab LEFT JOIN pap_tran ON pap_tran.TR_NO = pap_lab.TR_NO"),
        .where = where(),
        // In the order they were reported, found along the index of the period's report
        // dates; over every date along the results' own key, so that the first rows come
        // without sorting all of them.
        .orderBy = m_run.from.isValid() || m_run.to.isValid()
                       ? QStringLiteral("pap_lab.REPORT_DATE, pap_lab.TRAN_NO")
                       : QStringLiteral("pap_lab.TRAN_NO"),
        .countFrom = db::pap_lab::table,
    };
    if (row) {
        const QString column = codeColumn(level);
        if (row->code.isEmpty())
            s.where.add(QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column));
        else
            s.where.add(column + QStringLiteral(" = ?"), {row->code});
    }
    return s;
}

QStringList LabQuality::resultFields() {
    return {QStringLiteral("full_name"), QStringLiteral("days"), QStringLiteral("adequacy_name"),
            QStringLiteral("cate_name"), QStringLiteral("result")};
}

SearchResult::Compute LabQuality::resultTexts(DataModule& dm) {
    auto items = std::make_shared<SqlQuery>(
        dm.db(),
        QStringLiteral("SELECT id_pap.ID_DESC FROM pap_lab_sub LEFT JOIN id_pap ON "
                       "id_pap.ID_TYPE = pap_lab_sub.CATE_TYPE AND "
                       "id_pap.ID_CODE = pap_lab_sub.CATE_SUB "
                       "WHERE pap_lab_sub.TR_NO = ? AND pap_lab_sub.SELECT_FLAG = 'Y' "
                       "AND pap_lab_sub.CATE_TYPE = 'CATE_2' ORDER BY pap_lab_sub.TRAN_NO"));
    items->bind(QString());
    DataModule* data = &dm;
    return [data, items](SearchRow& row) {
        CodeLists& codes = data->codes();
        row.set(QStringLiteral("full_name"),
                fullName(row.text(db::pap_tran::TITLE_NAME), row.text(db::pap_tran::FIRST_NAME),
                         row.text(db::pap_tran::LAST_NAME)));
        const std::optional<int> days =
            daysBetween(row.value(db::pap_lab::RECEIVE_DATE), row.value(db::pap_lab::REPORT_DATE));
        row.set(QStringLiteral("days"), days && *days >= 0 ? QVariant(*days) : QVariant());
        row.set(QStringLiteral("adequacy_name"),
                codes.list(CodeListId::Adeq).desc(row.text(db::pap_lab::ADEQUACY)));
        const QString cate = codes.list(CodeListId::Cate).desc(row.text(db::pap_lab::CATE));
        row.set(QStringLiteral("cate_name"), cate);
        QStringList subs;
        items->bindAt(0, row.text(db::pap_lab::TR_NO)).exec();
        while (items->next())
            subs << items->text(db::id_pap::ID_DESC);
        row.set(
            QStringLiteral("result"),
            subs.isEmpty() ? cate : cate + QStringLiteral(" : ") + subs.join(QStringLiteral(" ,")));
    };
}

}  // namespace velmora
