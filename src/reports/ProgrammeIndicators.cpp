#include "ProgrammeIndicators.h"

#include "RequestRows.h"

#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

const QString kCode = QStringLiteral("code");
const QString kDes = QStringLiteral("DES");
const QString kNum = QStringLiteral("NUM");
const QString kDen = QStringLiteral("DEN");
const QString kValue = QStringLiteral("VALUE");
const QString kReference = QStringLiteral("REFERENCE");

// The day a result counts from: its report date, or its smear date when it has none.
const QString kResultDay = QStringLiteral("COALESCE(pap_lab.REPORT_DATE, pap_tran.OBTAIN_DATE)");
const QString kAbnormal = QStringLiteral("pap_lab.CATE IN ('200', '300')");
const QString kReferredAfter =
    QStringLiteral(
        "EXISTS (SELECT 1 FROM refer_tran r WHERE r.ID_NO = pap_tran.ID_NO AND r.TR_DATE >= %1)")
        .arg(kResultDay);
const QString kTreatedAfter =
    QStringLiteral(
        "EXISTS (SELECT 1 FROM pap_activity x WHERE x.ID_NO = pap_tran.ID_NO AND x.TR_DATE >= %1)")
        .arg(kResultDay);

qint64 countOf(DataModule& dm, const QString& from, const SearchCondition& w) {
    SqlQuery q(dm.db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(from, w.sql()));
    for (const QVariant& v : w.values())
        q.bind(v);
    q.exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

QVariant share(qint64 num, qint64 den) {
    return den > 0 ? QVariant(double(num) * 100 / double(den)) : QVariant();
}

}  // namespace

ProgrammeIndicators::ProgrammeIndicators(DataModule& dm, IndicatorRun run)
    : m_dm(dm), m_run(std::move(run)) {}

QDate ProgrammeIndicators::coverageEnd() const {
    if (m_run.to.isValid())
        return m_run.to;
    if (m_run.year > 0)
        return QDate(m_run.year - 543, 12, 31);
    return Clock::today();
}

int ProgrammeIndicators::targetYear() const {
    return m_run.year > 0 ? m_run.year : coverageEnd().year() + 543;
}

RecallRun ProgrammeIndicators::coverageRun() const {
    return RecallRun{targetYear(), m_run.unit, m_run.interval, coverageEnd()};
}

QString ProgrammeIndicators::criteriaLine() const {
    QString line;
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
    const qint64 screened = coverage.countScreened(&target);
    const qint64 read = countOf(m_dm, RequestRows::from(), results());
    const QVector<AbnormalResult> abnormal = abnormalResults();
    qint64 referred = 0, treated = 0;
    QVector<int> days;
    for (const AbnormalResult& r : abnormal) {
        referred += r.referred.isValid() ? 1 : 0;
        if (r.treated.isValid()) {
            ++treated;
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
    const std::optional<double> middle = median(days);
    row(Row::DaysToTreatment, QStringLiteral("ระยะเวลาจากวันรายงานผลถึงการรักษาครั้งแรก (มัธยฐาน, วัน)"),
        treated, treated, middle ? QVariant(*middle) : QVariant(), QStringLiteral("ไม่เกิน 60 วัน"));
    t.totalCount = target;
    return t;
}

SearchStatement ProgrammeIndicators::membersOf(Row row, bool numerator) const {
    if (row == Row::Coverage)
        return RecallList(m_dm, coverageRun())
            .women(numerator ? RecallList::Women::Screened : RecallList::Women::Target);
    SearchCondition w = results();
    const bool abnormalOnly = row != Row::Positivity || numerator;
    if (abnormalOnly)
        w.add(kAbnormal);
    if (row == Row::Referred && numerator)
        w.add(kReferredAfter);
    if ((row == Row::Treated && numerator) || row == Row::DaysToTreatment)
        w.add(kTreatedAfter);
    return SearchStatement{RequestRows::select(), RequestRows::from(), w,
                           QStringLiteral("pap_tran.OBTAIN_DATE, pap_tran.TR_NO")};
}

ChartData ProgrammeIndicators::chart(const SummaryTable& table) const {
    ChartData c;
    c.kind = ChartData::Kind::Bar;
    c.title = QStringLiteral("ร้อยละ");
    for (const SummaryRow& r : table.rows) {
        if (r.value(kCode).toInt() == int(Row::DaysToTreatment))
            continue;
        static const QStringList labels = {QStringLiteral("ความครอบคลุม"), QStringLiteral("ผลผิดปกติ"),
                                           QStringLiteral("ส่งต่อ"), QStringLiteral("รักษา")};
        c.labels << labels.value(r.value(kCode).toInt());
        // Two decimals, as the grid shows them, also on the bars' labels.
        c.values << std::round(r.value(kValue).toDouble() * 100) / 100;
    }
    return c;
}

}  // namespace velmora
