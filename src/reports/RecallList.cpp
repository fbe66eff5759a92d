#include "RecallList.h"

#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/CodeLists.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/Schema.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>

namespace velmora {

namespace {

// A registration whose ID another, newer registration of the same unit carries is left out, so
// that a woman registered twice is listed once.
const QString kNewestRegistration = QStringLiteral(
    "(p.ID_NO IS NULL OR p.ID_NO = '' OR NOT EXISTS (SELECT 1 FROM pop_tran q "
    "WHERE q.ID_NO = p.ID_NO AND q.POP_NO > p.POP_NO%1))");

// Screened within the interval: a Pap smear, a VIA screening or an HPV DNA test of hers.
const QString kScreened = QStringLiteral(
    "(EXISTS (SELECT 1 FROM pap_tran t WHERE t.ID_NO = p.ID_NO AND t.OBTAIN_DATE >= ? "
    "AND t.OBTAIN_DATE < ?) OR EXISTS (SELECT 1 FROM via_tran v WHERE v.ID_NO = p.ID_NO "
    "AND v.TR_DATE >= ? AND v.TR_DATE < ?) OR EXISTS (SELECT 1 FROM hpv_tran h "
    "WHERE h.ID_NO = p.ID_NO AND h.COLLECT_DATE >= ? AND h.COLLECT_DATE < ?))");

// Her own day: her latest screening up to the end of the interval is an HPV test whose repeat
// (an invalid test's, or the one a year after other high-risk types with a normal triage) falls
// due by then. The smears and VIA screenings taken to triage that test do not stand for the
// repeat. A negative test's routine screening is the interval's own rule, at the interval the
// list is run with. Every '?' is the day after the end of the interval.
const QString kOwnDayDue = QStringLiteral(
    "EXISTS (SELECT 1 FROM hpv_tran h WHERE h.ID_NO = p.ID_NO AND h.COLLECT_DATE < ? "
    "AND h.NEXT_STEP IN ('REP', 'R1Y') AND h.NEXT_DUE < ? "
    "AND NOT EXISTS (SELECT 1 FROM hpv_tran h2 WHERE h2.ID_NO = h.ID_NO "
    "AND h2.COLLECT_DATE < ? AND (h2.COLLECT_DATE > h.COLLECT_DATE "
    "OR (h2.COLLECT_DATE = h.COLLECT_DATE AND h2.TR_NO > h.TR_NO))) "
    "AND NOT EXISTS (SELECT 1 FROM pap_tran t2 WHERE t2.ID_NO = h.ID_NO "
    "AND t2.OBTAIN_DATE > h.COLLECT_DATE AND t2.OBTAIN_DATE < ? "
    "AND (t2.HPV_TR_NO IS NULL OR t2.HPV_TR_NO <> h.TR_NO)) "
    "AND NOT EXISTS (SELECT 1 FROM via_tran v2 WHERE v2.ID_NO = h.ID_NO "
    "AND v2.TR_DATE > h.COLLECT_DATE AND v2.TR_DATE < ? "
    "AND (v2.HPV_TR_NO IS NULL OR v2.HPV_TR_NO <> h.TR_NO)))");
constexpr int kOwnDayMarks = 5;

QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

}  // namespace

QDate screeningWindowStart(const QDate& end, int years) {
    return end.addYears(-years).addDays(1);
}

QString unitNameAndTitle(DataModule& dm, const QString& code) {
    SqlQuery q(dm.db(), QStringLiteral("SELECT NAME, TITLE FROM id_hospital WHERE CODE = ?"));
    q.bind(code).exec();
    if (!q.next())
        return code;
    return (q.text(db::id_hospital::TITLE) + q.text(db::id_hospital::NAME)).trimmed();
}

RecallList::RecallList(DataModule& dm, RecallRun run) : m_dm(dm), m_run(std::move(run)) {}

QDate RecallList::windowEnd() const {
    return m_run.end.isValid() ? m_run.end : QDate(m_run.year - 543, 12, 31);
}

QDate RecallList::windowStart() const {
    return screeningWindowStart(windowEnd(), m_run.interval);
}

QString RecallList::criteriaLine() const {
    QString line = QStringLiteral("กลุ่มเป้าหมายประจำปี ") + QString::number(m_run.year) +
                   QStringLiteral("   ไม่ได้ตรวจตั้งแต่วันที่ ") + thaiDateShort(windowStart()) +
                   QStringLiteral(" ถึงวันที่ ") + thaiDateShort(windowEnd()) + QStringLiteral(" (") +
                   QString::number(m_run.interval) + QStringLiteral(" ปี)   ");
    if (!m_run.unit.isEmpty())
        line += QStringLiteral("สถานบริการ ") + unitNameAndTitle(m_dm, m_run.unit) +
                QStringLiteral("   ");
    return line;
}

SearchCondition RecallList::where(Women which) const {
    const SqlDialect dialect = SqlDialect::forDatabase(m_dm.db());
    SearchCondition w(dialect);
    // The birth years of the target ages, worked out once: a plain comparison per woman
    // instead of a look into the age bands.
    const QStringList years = targetBirthYears();
    if (years.isEmpty()) {
        w.add(QStringLiteral("0 = 1"));
    } else {
        QVariantList values;
        for (const QString& y : years)
            values << y;
        w.add(QStringLiteral("TRIM(p.BIRTH_YEAR) IN (%1)").arg(parameterMarks(values.size())),
              values);
    }
    if (m_run.unit.isEmpty()) {
        w.add(kNewestRegistration.arg(QString()));
    } else {
        w.add(QStringLiteral("p.HOSPITAL_CODE = ?"), {m_run.unit});
        w.add(kNewestRegistration.arg(QStringLiteral(" AND q.HOSPITAL_CODE = ?")), {m_run.unit});
    }
    if (which != Women::Target) {
        // Screenings after the end of the interval do not count for it.
        const QString from = iso(windowStart());
        const QString to = iso(windowEnd().addDays(1));
        const QVariantList window = {from, to, from, to, from, to};
        if (which == Women::Screened) {
            w.add(kScreened, window);
        } else {
            QVariantList values = window;
            for (int i = 0; i < kOwnDayMarks; ++i)
                values << to;
            w.add(QStringLiteral("(NOT %1 OR %2)").arg(kScreened, kOwnDayDue), values);
        }
    }
    return w;
}

QStringList RecallList::targetBirthYears() const {
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT FROM_AGE, TO_AGE FROM pap_age WHERE TR_TYPE = 'PAP'"));
    q.exec();
    QSet<int> ages;
    while (q.next()) {
        const int from = int(std::ceil(q.value(0).toDouble()));
        const int to = q.value(1).isNull() ? from : int(std::floor(q.value(1).toDouble()));
        for (int age = from; age <= to && age - from < 150; ++age)
            ages.insert(age);
    }
    QList<int> sorted(ages.begin(), ages.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList out;
    for (int age : sorted)
        out << QString::number(m_run.year - age);
    return out;
}

qint64 RecallList::countScreened(qint64* target) const {
    const SearchCondition w = where(Women::Target);
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CASE WHEN %1 THEN 1 "
                                         "ELSE 0 END), 0) FROM pop_tran p WHERE %2")
                              .arg(kScreened, w.sql()));
    const QString from = iso(windowStart());
    const QString to = iso(windowEnd().addDays(1));
    q.bind(from).bind(to).bind(from).bind(to).bind(from).bind(to);
    for (const QVariant& v : w.values())
        q.bind(v);
    q.exec();
    if (!q.next())
        return 0;
    if (target)
        *target = q.value(0).toLongLong();
    return q.value(1).toLongLong();
}

SearchStatement RecallList::women(Women which) const {
    const SqlDialect dialect = SqlDialect::forDatabase(m_dm.db());
    SearchStatement s{
        QStringLiteral("p.POP_NO, p.TITLE_NAME, p.FIRST_NAME, p.LAST_NAME, p.ID_NO, p.BIRTH_YEAR, "
                       "p.ADDRESS, p.MOO_NO, p.AREA_CODE, p.TEL_NO, p.HOSPITAL_CODE"),
        QStringLiteral("pop_tran p"), where(which),
        // Moo numbers are texts: "2" comes before "10".
        dialect.orderBy(
            dialect.integerOf(QStringLiteral("p.MOO_NO")) +
            QStringLiteral(", p.MOO_NO, p.FIRST_NAME_SORT, p.LAST_NAME_SORT, p.POP_NO"))};
    return s;
}

qint64 RecallList::count(Women which) const {
    const SearchCondition w = where(which);
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT COUNT(*) FROM pop_tran p WHERE ") + w.sql());
    for (const QVariant& v : w.values())
        q.bind(v);
    q.exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

QStringList RecallList::computedFields() {
    return {QStringLiteral("full_name"),     QStringLiteral("age"),
            QStringLiteral("moo"),           QStringLiteral("tumbon"),
            QStringLiteral("full_addr"),     QStringLiteral("last_date"),
            QStringLiteral("last_kind"),     QStringLiteral("last_result"),
            QStringLiteral("last_screening")};
}

namespace {

// A woman's latest screening of one kind: its day and the short text of its result.
struct Screening {
    QDate date;
    QString kind, result;
};

// The latest screening of each kind up to a day, each read along her ID's index. A smear or VIA
// taken to triage an HPV test belongs to that test: the test is her screening.
class LatestScreenings {
public:
    LatestScreenings(DataModule& dm, const QDate& before)
        : m_pap(dm.db(),
                QStringLiteral("SELECT t.OBTAIN_DATE, l.CATE, l.ADEQUACY FROM pap_tran t "
                               "LEFT JOIN pap_lab l ON l.TR_NO = t.TR_NO "
                               "WHERE t.ID_NO = ? AND t.OBTAIN_DATE < ? AND t.HPV_TR_NO IS NULL "
                               "ORDER BY t.OBTAIN_DATE DESC, t.TR_NO DESC LIMIT 1")),
          m_via(dm.db(), QStringLiteral("SELECT TR_DATE, VIA_RESULT FROM via_tran "
                                        "WHERE ID_NO = ? AND TR_DATE < ? AND HPV_TR_NO IS NULL "
                                        "ORDER BY TR_DATE DESC, TR_NO DESC LIMIT 1")),
          m_hpv(dm.db(), QStringLiteral("SELECT COLLECT_DATE, RESULT FROM hpv_tran "
                                        "WHERE ID_NO = ? AND COLLECT_DATE < ? "
                                        "ORDER BY COLLECT_DATE DESC, TR_NO DESC LIMIT 1")),
          m_codes(&dm.codes()) {
        const QString day = iso(before);
        for (SqlQuery* q : {&m_pap, &m_via, &m_hpv})
            q->bind(QString()).bind(day);
    }

    // Her latest screening of any kind; on one day an HPV test before a smear before a VIA
    // screening, the order in which they decide her next screening.
    Screening latest(const QString& id) {
        Screening best;
        if (id.isEmpty())
            return best;
        auto consider = [&best](const Screening& s) {
            if (s.date.isValid() && (!best.date.isValid() || s.date > best.date))
                best = s;
        };
        if (next(m_hpv, id))
            consider({dateFromDb(m_hpv.value(0)), QStringLiteral("HPV"),
                      hpv::resultShortText(hpv::resultFromCode(m_hpv.value(1).toString()))});
        if (next(m_pap, id))
            consider({dateFromDb(m_pap.value(0)), QStringLiteral("Pap"),
                      papResult(m_pap.value(1).toString(), m_pap.value(2).toString())});
        if (next(m_via, id)) {
            const QString code = m_via.value(1).toString().trimmed();
            const QString text =
                code.isEmpty() ? QString() : m_codes->list(CodeListId::Via).desc(code);
            consider({dateFromDb(m_via.value(0)), QStringLiteral("VIA"),
                      text.isEmpty() ? QStringLiteral("รอผล") : text});
        }
        return best;
    }

private:
    static bool next(SqlQuery& q, const QString& id) {
        q.bindAt(0, id).exec();
        return q.next();
    }
    static QString papResult(const QString& cate, const QString& adequacy) {
        if (cate == QLatin1String("100"))
            return QStringLiteral("ปกติ (NILM)");
        if (cate == QLatin1String("200") || cate == QLatin1String("300"))
            return QStringLiteral("ผิดปกติ");
        if (adequacy == QLatin1String("030"))
            return QStringLiteral("สิ่งส่งตรวจไม่เหมาะสม");
        return QStringLiteral("รอผล");
    }

    SqlQuery m_pap, m_via, m_hpv;
    CodeLists* m_codes;
};

}  // namespace

SearchResult::Compute RecallList::texts() const {
    // Each woman's latest screening up to the end of the interval: three index look-ups for
    // each row read, so a long list shows its first rows before the others are looked at.
    auto latest = std::make_shared<LatestScreenings>(m_dm, windowEnd().addDays(1));
    DataModule* data = &m_dm;
    const int year = m_run.year;
    return [data, latest, year](SearchRow& r) {
        namespace pop = db::pop_tran;
        r.set(QStringLiteral("full_name"),
              fullName(r.text(pop::TITLE_NAME), r.text(pop::FIRST_NAME), r.text(pop::LAST_NAME)));
        bool number = false;
        const int born = r.text(pop::BIRTH_YEAR).trimmed().toInt(&number);
        r.set(QStringLiteral("age"), number ? QVariant(year - born) : QVariant());
        const QString moo = r.text(pop::MOO_NO).trimmed();
        r.set(QStringLiteral("moo"), moo);
        const QString area = r.text(pop::AREA_CODE);
        const AreaCache& areas = data->areas();
        const QString tumbon = area.isEmpty() ? QString() : areas.tumbon(area);
        const QString amphor = area.isEmpty() ? QString() : areas.amphor(area);
        r.set(QStringLiteral("tumbon"), tumbon);
        QStringList parts;
        if (const QString address = r.text(pop::ADDRESS).trimmed(); !address.isEmpty())
            parts << address;
        if (!moo.isEmpty())
            parts << QStringLiteral("ม.") + moo;
        if (!tumbon.isEmpty())
            parts << QStringLiteral("ต.") + tumbon;
        if (!amphor.isEmpty())
            parts << QStringLiteral("อ.") + amphor;
        r.set(QStringLiteral("full_addr"), parts.join(QLatin1Char(' ')));

        const Screening last = latest->latest(r.text(pop::ID_NO));
        r.set(QStringLiteral("last_date"),
              last.date.isValid() ? QVariant(iso(last.date)) : QVariant());
        r.set(QStringLiteral("last_kind"), last.date.isValid() ? last.kind : neverScreened());
        r.set(QStringLiteral("last_result"), last.result);
        r.set(QStringLiteral("last_screening"), last.date.isValid()
                                                    ? last.kind + QStringLiteral(": ") + last.result
                                                    : neverScreened());
    };
}

}  // namespace velmora
