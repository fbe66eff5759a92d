// Hospital picker: region group, then province, then the hospitals of the national register in
// that province; also finds one hospital by its code without showing anything.
#pragma once

#include "records/AreaCache.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora {

class DataModule;

class HospitalPickerLogic {
public:
    struct Hospital {
        QString code, name, title, area, fullName;
    };

    explicit HospitalPickerLogic(DataModule& dm);

    // On show: the three lists, each on its first row.
    void open();
    const QStringList& groups() const { return m_groups; }
    const QVector<const AreaRow*>& provinces() const { return m_provinces; }
    const QVector<Hospital>& hospitals() const { return m_hospitals; }
    int group() const { return m_group; }
    int province() const { return m_province; }
    int hospital() const { return m_hospital; }
    void setGroup(int row);     // refills provinces and hospitals
    void setProvince(int row);  // refills hospitals
    void setHospital(int row);
    // The full name shown under the lists: name, ", ", title.
    QString currentFullName() const;

    // On close, whatever the result: the results come from the current hospital row.
    void close();

    // Looks a hospital up by code; fills the results (empty when not found).
    bool findHospital(const QString& code);

    // The register calls this hospital a district or provincial health office ("สสอ.",
    // "สนง.สาธารณสุขจังหวัด"): such a site records for many units.
    static bool isHealthOffice(DataModule& dm, const QString& code);

    QString hospitalCode, hospitalName, area, hospitalTitle;

private:
    DataModule& m_dm;
    QStringList m_groups;
    QVector<const AreaRow*> m_provinces;
    QVector<Hospital> m_hospitals;
    int m_group = -1, m_province = -1, m_hospital = -1;
};

}  // namespace velmora
