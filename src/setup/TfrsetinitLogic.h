// The site identity form: which facility this installation belongs to, its roles and its
// installation number.
#pragma once

#include <QString>
#include <QVector>

namespace velmora {

class Tdm;
class Interaction;

class TfrsetinitLogic {
public:
    struct Hospital {
        QString code, name, title, area;
    };
    struct Province {
        QString ccode, changwat;
    };

    TfrsetinitLogic(Tdm& dm, Interaction& ui);

    // Opening: the hospital lookup (all, by name) and the settings row.
    void open();
    const QVector<Province>& provinces() const { return m_provinces; }
    // Narrows the hospital lookup to a province ("" for all).
    void setProvince(const QString& ccode);
    const QVector<Hospital>& hospitals() const { return m_hospitals; }
    void reloadHospitals();

    QString ORG_CODE, MACHINE_NO;
    QString ORG_CW, ORG_PERFORM, ORG_LAB, ORG_VIA;  // "Y" / "N"

    void leaveHospital();        // the title rule of the health offices
    void defineHospitalCodes();  // "กำหนดรหัสโรงพยาบาล": the national register, then reload
    bool ok();                   // saves; false when refused or the write failed

private:
    Tdm& m_dm;
    Interaction& m_ui;
    QString m_province;
    QVector<Province> m_provinces;
    QVector<Hospital> m_hospitals;
};

}  // namespace velmora
