#include "SafetyNetList.h"

#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/PersonTexts.h"
#include "records/Schema.h"

#include <QHash>
#include <memory>

namespace velmora {

namespace pap = db::pap_tran;
namespace lab = db::pap_lab;

namespace {

// The window figures every row of the list carries: the women listed, and how many have waited
// at least each band's months (its number after the prefix).
const QString kWomenField = QStringLiteral("net_women");
const QString kWaitedField = QStringLiteral("net_waited_");

struct WaitBand {
    int fromMonths;  // the band holds this many whole months and more, up to the next band's
    const char* label;
};

const WaitBand kWaitBands[] = {
    {0, "น้อยกว่า 3 เดือน"}, {3, "3-5 เดือน"},     {6, "6-11 เดือน"},
    {12, "12-23 เดือน"},   {24, "24 เดือนขึ้นไป"},
};

const QString kSmearMissing = QStringLiteral("ยังไม่ได้ส่งต่อ รักษา หรือตรวจซ้ำ");

QString unitName(DataModule& dm, const QString& code) {
    SqlQuery q(dm.db(), QStringLiteral("SELECT TITLE, NAME FROM id_hospital WHERE CODE = ?"));
    q.bind(code).exec();
    if (!q.next())
        return code;
    return q.text(db::id_hospital::TITLE) + q.text(db::id_hospital::NAME);
}

// The names of the laboratories of the HPV tests listed, each looked up once.
class UnitNames {
public:
    explicit UnitNames(DataModule& dm) : m_dm(dm) {}
    QString nameOf(const QString& code) {
        if (code.isEmpty())
            return {};
        auto at = m_names.find(code);
        if (at == m_names.end())
            at = m_names.insert(code, unitName(m_dm, code));
        return *at;
    }

private:
    DataModule& m_dm;
    QHash<QString, QString> m_names;
};

}  // namespace

SafetyNetList::SafetyNetList(DataModule& dm, SafetyNetCriteria criteria, const QDate& today)
    : m_dm(dm), m_criteria(std::move(criteria)), m_today(today) {}

QString SafetyNetList::criteriaLine() const {
    QString line =
        QStringLiteral("ไม่ได้ส่งต่อ รักษา หรือตรวจซ้ำภายใน %1 วันหลังวันรายงานผล   ").arg(m_criteria.days);
    const QDate& from = m_criteria.from;
    const QDate& to = m_criteria.to;
    if (from.isValid() && to.isValid())
        line += QStringLiteral("วันที่รายงานผล ตั้งแต่วันที่ ") + thaiDateShort(from) +
                QStringLiteral(" ถึงวันที่ ") + thaiDateShort(to) + QStringLiteral("   ");
    else if (from.isValid())
        line +=
            QStringLiteral("วันที่รายงานผล ตั้งแต่วันที่ ") + thaiDateShort(from) + QStringLiteral("   ");
    else if (to.isValid())
        line += QStringLiteral("วันที่รายงานผล ถึงวันที่ ") + thaiDateShort(to) + QStringLiteral("   ");
    if (!m_criteria.unit.isEmpty())
        line += QStringLiteral("สถานบริการป้ายเสมียร์ ") + unitName(m_dm, m_criteria.unit) +
                QStringLiteral("   ");
    return line.trimmed();
}

namespace {

// The listed results and tests as one table ("net"): what a row of either kind shows, under
// the names of the smear's columns, with KIND 'P' (a smear) or 'H' (an HPV test) and DUE_DATE,
// the last day follow-up was in time.
struct NetRows {
    QString sql;
    QVariantList values;
};

NetRows netRows(const SqlDialect& dialect, const SafetyNetCriteria& criteria, const QDate& today) {
    const SearchCondition smears = SafetyNetCount::where(dialect, criteria, today);
    const SearchCondition tests = SafetyNetCount::hpvWhere(dialect, criteria, today);
    NetRows rows;
    rows.sql =
        QStringLiteral(
            "(SELECT 'P' AS KIND, pap_tran.TR_NO, pap_tran.TITLE_NAME, pap_tran.FIRST_NAME, "
            "pap_tran.LAST_NAME, pap_tran.ID_NO, pap_tran.AGE, pap_tran.ADDRESS, "
            "pap_tran.MOO_NO, pap_tran.AREA_CODE, pap_tran.TEL_NO, pap_tran.HOSPITAL_CODE, "
            "pap_tran.OBTAIN_DATE, pap_lab.TRAN_NO, pap_lab.REPORT_DATE, pap_lab.CATE, "
            "pap_lab.CATE_DESC, pap_lab.ADEQUACY, pap_lab.HOSPITAL_LAB_CODE, "
            "pap_lab.HOSPITAL_LAB_NAME, NULL AS RESULT, NULL AS NEXT_STEP, "
            "NULL AS COLLECT_METHOD, %1 AS DUE_DATE FROM %2 WHERE %3 "
            "UNION ALL SELECT 'H', TR_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, ID_NO, AGE, ADDRESS, "
            "MOO_NO, AREA_CODE, TEL_NO, HOSPITAL_CODE, COLLECT_DATE, NULL, REPORT_DATE, NULL, "
            "NULL, NULL, LAB_CODE, NULL, RESULT, NEXT_STEP, COLLECT_METHOD, NEXT_DUE "
            "FROM hpv_tran WHERE %4) net")
            .arg(dialect.dateAfterDays(QStringLiteral("pap_lab.REPORT_DATE"), QStringLiteral("?")),
                 SafetyNetCount::from(), smears.sql(), tests.sql());
    rows.values << criteria.days << smears.values() << tests.values();
    return rows;
}

}  // namespace

SearchStatement SafetyNetList::list() const {
    const SqlDialect dialect = SqlDialect::forDatabase(m_dm.db());
    const NetRows rows = netRows(dialect, m_criteria, m_today);
    // The women and how long they have waited, over every row, on each row: the first screen
    // reads them off the first row instead of reading the list twice.
    QString select = QStringLiteral("*, COUNT(*) OVER () AS ") + kWomenField;
    QVariantList waited;
    for (int b = 1; b < int(std::size(kWaitBands)); ++b) {
        select += QStringLiteral(", SUM(CASE WHEN REPORT_DATE < ? THEN 1 ELSE 0 END) OVER () AS ") +
                  kWaitedField + QString::number(b);
        waited
            << lastReportWaited(kWaitBands[b].fromMonths, m_today).addDays(1).toString(Qt::ISODate);
    }
    SearchStatement s{.select = select,
                      .from = rows.sql,
                      .where = SearchCondition(dialect),
                      // The longest overdue first; a smear before a test due the same day.
                      .orderBy = QStringLiteral("DUE_DATE, KIND DESC, TRAN_NO, TR_NO")};
    s.selectValues = waited;
    s.fromValues = rows.values;
    return s;
}

QStringList SafetyNetList::computed() {
    return {QStringLiteral("full_name"),    QStringLiteral("id_text"),
            QStringLiteral("full_addr"),    QStringLiteral("result_text"),
            QStringLiteral("lab_name"),     QStringLiteral("days_waiting"),
            QStringLiteral("missing_step"), QStringLiteral("days_overdue")};
}

SearchResult::Compute SafetyNetList::compute() const {
    // The interpretation items chosen on the result (ASC-US, HSIL ...), named by their list.
    auto items = std::make_shared<SqlQuery>(
        m_dm.db(), QStringLiteral("SELECT id_pap.ID_DESC FROM pap_lab_sub "
                                  "LEFT JOIN id_pap ON pap_lab_sub.CATE_TYPE = id_pap.ID_TYPE "
                                  "AND pap_lab_sub.CATE_SUB = id_pap.ID_CODE "
                                  "WHERE pap_lab_sub.TR_NO = ? AND pap_lab_sub.SELECT_FLAG = 'Y' "
                                  "AND pap_lab_sub.CATE_TYPE = 'CATE_2' "
                                  "ORDER BY pap_lab_sub.TRAN_NO"));
    items->bind(QString());
    auto labs = std::make_shared<UnitNames>(m_dm);
    DataModule* data = &m_dm;
    const QDate today = m_today;
    return [data, items, labs, today](SearchRow& row) {
        row.set(QStringLiteral("full_name"),
                fullName(row.text(pap::TITLE_NAME), row.text(pap::FIRST_NAME),
                         row.text(pap::LAST_NAME)));
        row.set(QStringLiteral("id_text"), printedIdNo(row.text(pap::ID_NO)));
        // The village number matters to whoever visits: kept also without an area code.
        QString address = row.text(pap::ADDRESS).trimmed();
        if (const QString moo = row.text(pap::MOO_NO); !moo.isEmpty())
            address += QStringLiteral(" หมู่ที่ ") + moo;
        row.set(QStringLiteral("full_addr"),
                markedAddress(data->areas(), address.trimmed(), row.text(pap::AREA_CODE)));

        const QDate reported = dateFromDb(row.value(lab::REPORT_DATE));
        row.set(QStringLiteral("days_waiting"),
                reported.isValid() ? QVariant(reported.daysTo(today)) : QVariant());
        const QDate due = dateFromDb(row.value(QStringLiteral("DUE_DATE")));
        row.set(QStringLiteral("days_overdue"),
                due.isValid() ? QVariant(due.daysTo(today)) : QVariant());
        if (row.text(QStringLiteral("KIND")) == QLatin1String("H")) {
            const hpv::Step step = hpv::stepFromCode(row.text(db::hpv_tran::NEXT_STEP));
            row.set(QStringLiteral("result_text"),
                    QStringLiteral("HPV: ") +
                        hpv::resultShortText(hpv::resultFromCode(row.text(db::hpv_tran::RESULT))));
            row.set(QStringLiteral("missing_step"), hpv::missingStepText(step));
            row.set(QStringLiteral("lab_name"), labs->nameOf(row.text(lab::HOSPITAL_LAB_CODE)));
            return;
        }
        QStringList result;
        if (const QString adequacy = row.text(lab::ADEQUACY); adequacy == QLatin1String("030"))
            result << data->codes().list(CodeListId::Adeq).desc(adequacy);
        const QString cate = row.text(lab::CATE);
        if (cate == QLatin1String("200") || cate == QLatin1String("300")) {
            QString name = data->codes().list(CodeListId::Cate).desc(cate);
            if (name.isEmpty())
                name = row.text(lab::CATE_DESC);
            QStringList subs;
            items->bindAt(0, row.text(pap::TR_NO)).exec();
            while (items->next())
                subs << items->text(db::id_pap::ID_DESC);
            // The items name the finding more closely than their category (ASC-US, HSIL ...).
            result << (subs.isEmpty() ? name : subs.join(QStringLiteral(", ")));
        }
        row.set(QStringLiteral("result_text"), result.join(QStringLiteral(" / ")));
        row.set(QStringLiteral("missing_step"), kSmearMissing);

        const QString labName = row.text(lab::HOSPITAL_LAB_NAME);
        row.set(QStringLiteral("lab_name"),
                labName.isEmpty() ? row.text(lab::HOSPITAL_LAB_CODE) : labName);
    };
}

int SafetyNetList::monthsWaited(const QDate& reportDate, const QDate& today) {
    if (!reportDate.isValid() || today < reportDate)
        return 0;
    int months = (today.year() - reportDate.year()) * 12 + today.month() - reportDate.month();
    // A month is whole once its day of the month is reached, or the last day of a shorter
    // month (31 January + 1 month is 28 February).
    if (reportDate.addMonths(months) > today)
        --months;
    return months;
}

QDate SafetyNetList::lastReportWaited(int months, const QDate& today) {
    QDate day = today.addMonths(-months);
    // A shorter month ends several report days' months on its last day: 29 to 31 January have
    // all waited a month on 28 February.
    while (day.addDays(1).addMonths(months) <= today)
        day = day.addDays(1);
    while (day.addMonths(months) > today)
        day = day.addDays(-1);
    return day;
}

SafetyNetList::Waiting SafetyNetList::waitingOf(const SearchRow& first) {
    Waiting result;
    if (first.isNull())
        return result;
    result.women = first.value(kWomenField).toLongLong();
    if (result.women == 0)
        return result;
    constexpr int bands = int(std::size(kWaitBands));
    // The women who have waited at least each band's months, the first band all of them.
    QVector<qint64> atLeast(bands + 1, 0);
    atLeast[0] = result.women;
    for (int b = 1; b < bands; ++b)
        atLeast[b] = first.value(kWaitedField + QString::number(b)).toLongLong();
    result.chart.title = QStringLiteral("ระยะเวลาที่รอติดตาม");
    for (int b = 0; b < bands; ++b) {
        result.chart.labels << QString::fromUtf8(kWaitBands[b].label);
        result.chart.values << double(atLeast[b] - atLeast[b + 1]);
    }
    return result;
}

}  // namespace velmora
