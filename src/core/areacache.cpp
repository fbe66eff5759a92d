#include "areacache.h"

#include "sqlquery.h"

#include <QCollator>
#include <algorithm>

namespace velmora {

namespace {
void sortByName(QVector<const AreaRow*>& rows, QString AreaRow::*name) {
    static const QCollator collator(QLocale(QLocale::Thai, QLocale::Thailand));
    std::stable_sort(rows.begin(), rows.end(), [name](const AreaRow* a, const AreaRow* b) {
        return collator.compare(a->*name, b->*name) < 0;
    });
}
}  // namespace

void AreaCache::load(const QSqlDatabase& db) {
    m_rows.clear();
    m_byCode.clear();
    SqlQuery q(db, QStringLiteral("SELECT AREA_CODE, CHANGWAT, AMPHOR, TUMBON, TITLE, STATUS "
                                  "FROM id_area ORDER BY AREA_CODE"));
    q.exec();
    while (q.next()) {
        AreaRow r;
        r.code = q.value(0).toString();
        r.changwat = q.value(1).toString();
        r.amphor = q.value(2).toString();
        r.tumbon = q.value(3).toString();
        r.title = q.value(4).toString();
        r.retired = !q.value(5).isNull();
        m_byCode.insert(r.code, m_rows.size());
        m_rows << r;
    }
}

const AreaRow* AreaCache::find(const QString& code) const {
    const auto it = m_byCode.constFind(code);
    return it == m_byCode.constEnd() ? nullptr : &m_rows[*it];
}

QString AreaCache::tumbon(const QString& code) const {
    const AreaRow* r = find(code.left(6));
    return r ? r->tumbon : QString();
}

QString AreaCache::amphor(const QString& code) const {
    const AreaRow* r = find(code.left(4) + QStringLiteral("00"));
    return r ? r->amphor : QString();
}

QString AreaCache::changwat(const QString& code) const {
    const AreaRow* r = find(code.left(2) + QStringLiteral("0000"));
    return r ? r->changwat : QString();
}

QStringList AreaCache::groups() const {
    QStringList titles;
    for (const AreaRow& r : m_rows)
        if (!r.title.isEmpty() && !titles.contains(r.title))
            titles << r.title;
    // "เขตสุขภาพที่ 2" before "เขตสุขภาพที่ 10": compare numbers as numbers.
    QCollator collator(QLocale(QLocale::Thai, QLocale::Thailand));
    collator.setNumericMode(true);
    std::sort(titles.begin(), titles.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return titles;
}

QVector<const AreaRow*> AreaCache::provinces(const QString& group) const {
    QVector<const AreaRow*> out;
    for (const AreaRow& r : m_rows)
        if (r.code.endsWith(QLatin1String("0000")) && r.title == group)
            out << &r;
    sortByName(out, &AreaRow::changwat);
    return out;
}

QVector<const AreaRow*> AreaCache::districts(const QString& provinceCode2) const {
    QVector<const AreaRow*> out;
    if (provinceCode2.isEmpty())
        return out;
    for (const AreaRow& r : m_rows)
        if (r.code.startsWith(provinceCode2) && r.code.endsWith(QLatin1String("00")) && !r.retired)
            out << &r;
    sortByName(out, &AreaRow::amphor);
    return out;
}

QVector<const AreaRow*> AreaCache::subdistricts(const QString& districtCode4) const {
    QVector<const AreaRow*> out;
    if (districtCode4.isEmpty())
        return out;
    for (const AreaRow& r : m_rows)
        if (r.code.startsWith(districtCode4) && !r.retired)
            out << &r;
    sortByName(out, &AreaRow::tumbon);
    return out;
}

}  // namespace velmora
