// Rows of the national hospital register as both hospital screens read them: the province
// list, bound search conditions over id_hospital and the Thai name order.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>

namespace velmora {

class DataModule;
class SqlDialect;

struct HospitalRow {
    QString code, name, title, area;
    bool operator==(const HospitalRow&) const = default;
};

struct ProvinceRow {
    QString ccode;  // the first two digits of the province's area code
    QString changwat;
};

// A condition over id_hospital with its bound values; an empty condition matches every row.
struct HospitalFilter {
    QVariantList values;

    // Adds "column LIKE pattern" where pattern is `text` (escaped) between the given wildcards;
    // Latin letters match in either case.
    HospitalFilter& like(const QString& column, const QString& text, bool anywhere);
    HospitalFilter& equals(const QString& column, const QString& value);

    // The condition, with one '?' per value in `values`; empty when nothing was added.
    QString where(const SqlDialect& dialect) const;

private:
    struct Piece {
        QString column;
        bool like;
    };
    QVector<Piece> m_pieces;
};

// Escapes the LIKE wildcards % and _ (and the escape character itself) of typed text, for
// use with ESCAPE '\'.
QString escapeLike(const QString& text);

// The province rows of the area register (codes ending in 0000), in Thai name order.
QVector<ProvinceRow> provinceList(DataModule& dm);

// CODE, NAME, TITLE, AREA of the matching register rows, in Thai name order.
QVector<HospitalRow> readHospitals(const QSqlDatabase& db, const HospitalFilter& filter);

// Thai dictionary order of one text column (CODE, NAME or TITLE); rows that tie keep
// their name order.
void sortHospitals(QVector<HospitalRow>& rows, const QString& column);

}  // namespace velmora
