// Which facility this installation belongs to, its roles and its installation number: the logic
// of the first-run settings at start-up and of the site-identity screen of the setup menu.
#pragma once

#include <QString>
#include <QVector>

namespace velmora {

class DataModule;
class Interaction;

class SiteIdentityLogic {
public:
    // What sets the two screens apart.
    struct Options {
        // A new installation starts as installation "1" with every role "N"; later the row's
        // values are shown (a role other than "Y" as "N").
        bool presetNewInstallation = false;
        // The facility is chosen from the register by province, and its name, title and area are
        // taken from the register at save. Otherwise they are typed or picked on the form, and a
        // facility the register lacks joins it (the register ships empty).
        bool chosenFromRegister = false;
        // The refusal when no facility is given.
        QString missingCaption, missingText;

        static Options firstRun();
        static Options siteIdentity();
    };
    struct Hospital {
        QString code, name, title, area;
    };
    struct Province {
        QString ccode, changwat;
    };

    SiteIdentityLogic(DataModule& dm, Interaction& ui, Options options);

    // Opening: the settings row and, when chosen from the register, its lists.
    void open();

    QString orgCode, orgTitle, orgName, areaCode, machineNo;
    QString telephone;                          // printed on the letters to the women
    QString orgCw, orgPerform, orgVia, orgLab;  // "Y" / "N"
    QString areaLabel;                          // beside the area code
    // The screening interval in years: a woman is due for screening again after it.
    int recallYears = 5;

    void pickHospital();  // hospital picker
    void leaveCode();     // the code typed or chosen: register values and the title rule
    void pickArea();      // area picker on the current code

    // The register lists (all provinces, by name), when chosen from the register.
    const QVector<Province>& provinces() const { return m_provinces; }
    // Narrows the hospital list to a province ("" for all).
    void setProvince(const QString& ccode);
    const QVector<Hospital>& hospitals() const { return m_hospitals; }
    void reloadHospitals();
    void defineHospitalCodes();  // "กำหนดรหัสโรงพยาบาล": the national register, then reload

    // Saves the row (and the facility in the register when it joins it, and in the local list),
    // in one transaction. False (with a message) when no facility is given or the write failed;
    // the values on the form stay.
    bool ok();

private:
    void applyTitleRule();
    void save(const QString& code);

    DataModule& m_dm;
    Interaction& m_ui;
    Options m_options;
    QString m_province;
    QVector<Province> m_provinces;
    QVector<Hospital> m_hospitals;
};

}  // namespace velmora
