#include "AreaCache.h"

#include "platform/SqlQuery.h"

#include "platform/ThaiSort.h"

#include <QRegularExpression>

namespace velmora {

namespace {
void sortByName(QVector<const AreaRow*>& rows, QString AreaRow::*name) {
    sortThai(rows, [name](const AreaRow* r) { return r->*name; });
}

// Numbers padded to one width, so that they sort by their value.
QString withEvenNumbers(QString text) {
    static const QRegularExpression number(QStringLiteral("\\d+"));
    qsizetype from = 0;
    QRegularExpressionMatch m;
    while ((m = number.match(text, from)).hasMatch()) {
        const QString padded = m.captured().rightJustified(10, QLatin1Char('0'));
        text.replace(m.capturedStart(), m.capturedLength(), padded);
        from = m.capturedStart() + padded.size();
    }
    return text;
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
    sortThai(titles, withEvenNumbers);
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
