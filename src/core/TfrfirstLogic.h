// First-run settings: the site's hospital, area, installation number and roles, saved into the
// one settings row when the user confirms.
#pragma once

#include <QString>

namespace velmora {

class Tdm;
class Interaction;

class TfrfirstLogic {
public:
    TfrfirstLogic(Tdm& dm, Interaction& ui);

    // On show: the row's current values, with the installation number "1" and the role flags
    // "N" preset.
    void show();

    QString ORG_CODE, ORG_TITLE, ORG_NAME, AREA_CODE, MACHINE_NO;
    QString ORG_CW, ORG_PERFORM, ORG_VIA, ORG_LAB;  // "Y" / "N"
    QString areaLabel;                              // beside the area code

    void hospitalButton();  // hospital picker
    void leaveCode();       // the code typed by hand
    void areaButton();      // area picker on the current code

    // Saves the row, the site's own hospital in the national register (when missing) and in the
    // local list, in one transaction. False (with a message) when something required is missing
    // or the write failed; the typed values stay.
    bool ok();

private:
    void applyTitleRule(const QString& code);

    Tdm& m_dm;
    Interaction& m_ui;
};

}  // namespace velmora
