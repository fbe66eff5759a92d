/*
 * Builds bound search conditions, reads the province list and register rows, and sorts rows in
 * Thai order. HospitalFilter keeps its pieces and its values in parallel and in the same order.
 * where() turns the pieces into SQL with one placeholder per piece, and readHospitals binds the
 * values in that order. Sorting computes one Thai sort key per row and stable-sorts the rows by
 * it.
 */
#include "HospitalRows.h"

#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "records/DataModule.h"

#include "platform/ThaiSort.h"
#include "records/Schema.h"

#include <algorithm>

namespace velmora {

namespace hos = db::id_hospital;

namespace {

// The match ignores case. Any column other than CODE, TITLE or AREA falls back to the name.
const QString& field(const HospitalRow& r, const QString& column) {
    if (column.compare(hos::CODE.view(), Qt::CaseInsensitive) == 0)
        return r.code;
    if (column.compare(hos::TITLE.view(), Qt::CaseInsensitive) == 0)
        return r.title;
    if (column.compare(hos::AREA.view(), Qt::CaseInsensitive) == 0)
        return r.area;
    return r.name;
}
}  // namespace

// For example, "10%_a" becomes "10\%\_a", so typed wildcards match literally.
QString escapeLike(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// The pattern is the escaped text followed by %, which gives a prefix match. With anywhere a
// leading % is added, so "abc" becomes "abc%" or "%abc%".
HospitalFilter& HospitalFilter::like(const QString& column, const QString& text, bool anywhere) {
    m_pieces << Piece{column, true};
    const QString pattern = escapeLike(text) + QLatin1Char('%');
    values << (anywhere ? QLatin1Char('%') + pattern : pattern);
    return *this;
}

HospitalFilter& HospitalFilter::equals(const QString& column, const QString& value) {
    m_pieces << Piece{column, false};
    values << value;
    return *this;
}

// The pieces are joined with AND in the order they were added, which keeps each placeholder paired
// with its entry in values.
QString HospitalFilter::where(const SqlDialect& dialect) const {
    QStringList pieces;
    for (const Piece& p : m_pieces)
        pieces << (p.like ? dialect.likeIgnoringCase(p.column) + QStringLiteral(" ESCAPE '\\'")
                          : p.column + QStringLiteral(" = ?"));
    return pieces.join(QStringLiteral(" AND "));
}

// Area codes ending in 0000 are the province rows. Their first two characters become ccode, and
// the list is then sorted by province name.
QVector<ProvinceRow> provinceList(DataModule& dm) {
    QVector<ProvinceRow> out;
    SqlQuery q(dm.db(), QStringLiteral("SELECT substr(AREA_CODE, 1, 2), CHANGWAT FROM id_area "
                                       "WHERE AREA_CODE LIKE '%0000'"));
    q.exec();
    while (q.next())
        out << ProvinceRow{q.value(0).toString(), q.value(1).toString()};
    sortThai(out, [](const ProvinceRow& p) { return p.changwat; });
    return out;
}

QVector<HospitalRow> readHospitals(const QSqlDatabase& db, const HospitalFilter& filter) {
    QString sql = QStringLiteral("SELECT CODE, NAME, TITLE, AREA FROM id_hospital");
    const QString where = filter.where(SqlDialect::forDatabase(db));
    // An empty filter adds no WHERE, so every row is read.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    SqlQuery q(db, sql);
    for (const QVariant& v : filter.values)
        q.bind(v);
    q.exec();
    QVector<HospitalRow> out;
    while (q.next())
        out << HospitalRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString()};
    sortHospitals(out, hos::NAME);
    return out;
}

void sortHospitals(QVector<HospitalRow>& rows, const QString& column) {
    // Sort keys once per row: a register of 15,000 facilities is sorted in a blink, where
    // collating every comparison would not be.
    struct Keyed {
        QByteArray name, key;
        HospitalRow row;
    };
    // When sorting by name, the name key is reused as the sort key instead of being computed
    // twice.
    const bool byName = column.compare(hos::NAME.view(), Qt::CaseInsensitive) == 0;
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (HospitalRow& r : rows) {
        QByteArray name = thaiSortKey(r.name);
        QByteArray key = byName ? name : thaiSortKey(field(r, column));
        keyed.push_back(Keyed{std::move(name), std::move(key), std::move(r)});
    }
    // Rows that tie on the column stay in name order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // A tie on the key is broken by the name key. Full ties keep their read order because the
        // sort is stable.
        return a.key != b.key ? a.key < b.key : a.name < b.name;
    });
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = std::move(keyed[size_t(i)].row);
}

}  // namespace velmora
