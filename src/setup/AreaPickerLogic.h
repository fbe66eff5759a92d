// Area picker: region group, province, district and sub-district from the cached area
// register, positioned on a given code; the results survive the close.
#pragma once

#include "records/AreaCache.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora {

class DataModule;

class AreaPickerLogic {
public:
    explicit AreaPickerLogic(DataModule& dm);

    // The lists on their first rows (what a plain show does).
    void open();
    // Positioned on an area: caption "title-PP-PPDD-PPDDSS" and each list on the given code's
    // row (a part that is not found leaves its list on the first row).
    void position(const QString& code);

    const QString& caption() const { return m_caption; }
    const QStringList& groups() const { return m_groups; }
    const QVector<const AreaRow*>& provinces() const { return m_provinces; }
    const QVector<const AreaRow*>& districts() const { return m_districts; }
    const QVector<const AreaRow*>& subdistricts() const { return m_subdistricts; }
    int group() const { return m_group; }
    int province() const { return m_province; }
    int district() const { return m_district; }
    int subdistrict() const { return m_subdistrict; }
    void setGroup(int row);
    void setProvince(int row);
    void setDistrict(int row);
    void setSubdistrict(int row);

    // The read-only strip: code, province, district and sub-district of the current sub-district.
    const AreaRow* current() const;

    // On close, whatever the result.
    void close();
    QString areaCode, changwat, amphor, areaCode2;

private:
    static int indexOf(const QVector<const AreaRow*>& rows, const QString& code);

    DataModule& m_dm;
    QString m_caption;
    QStringList m_groups;
    QVector<const AreaRow*> m_provinces, m_districts, m_subdistricts;
    int m_group = -1, m_province = -1, m_district = -1, m_subdistrict = -1;
};

}  // namespace velmora
