// The administrative areas (id_area) held in memory, for names beside area codes and for the
// area and hospital pickers: 8,000-odd rows, read once.
#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora {

struct AreaRow {
    QString code, changwat, amphor, tumbon, title;
    bool retired = false;  // STATUS is not NULL
};

class AreaCache {
public:
    void load(const QSqlDatabase& db);

    const AreaRow* find(const QString& code) const;  // exact 6-digit code
    // Names of the sub-district, district and province that an area code lies in.
    QString tumbon(const QString& code) const;
    QString amphor(const QString& code) const;
    QString changwat(const QString& code) const;

    // The picker levels. Groups: distinct non-empty TITLE values in order. Provinces: rows
    // ending in "0000" of a group, by name (whatever their status). Districts: rows ending in
    // "00" of a province that are not retired, by name (the province row is among them).
    // Sub-districts: rows of a district that are not retired, by name (the district row too).
    QStringList groups() const;
    QVector<const AreaRow*> provinces(const QString& group) const;
    QVector<const AreaRow*> districts(const QString& provinceCode2) const;
    QVector<const AreaRow*> subdistricts(const QString& districtCode4) const;

    qsizetype size() const { return m_rows.size(); }

private:
    QVector<AreaRow> m_rows;
    QHash<QString, qsizetype> m_byCode;
};

}  // namespace velmora
