// The request form's identity and age rules: the national ID and what it links, the title,
// the birth date, the age and its target group, and the smear date that the age counts from.
#pragma once

#include "RequestRecord.h"

#include <QString>
#include <QVector>

namespace velmora {

class Interaction;
class Tdm;

class RequestIdentityRules {
public:
    RequestIdentityRules(Tdm& dm, Interaction& ui, RequestRecord& record);

    // Reads the target-group age bands (pap_age, PAP).
    void loadAgeBands();

    void leaveObtainDate();
    static bool idTextValid(const QString& digits);  // the ID box's text colour
    bool leaveIdNo();                                // false: the focus stays
    void leaveTitle();
    RequestFocus leaveBirthDayOrMonth();
    RequestFocus leaveBirthYear();
    void enterAge();
    void leaveAge();
    bool valid_papage(double age) const;

private:
    void showAge();  // AGE just received a value: the target-group warning
    void computeAgeFromBirthYear();
    void link_identity();

    Tdm& m_dm;
    Interaction& m_ui;
    RequestRecord& m_record;
    int m_ageOnEnter = 0;
    struct AgeBand {
        double from, to;
    };
    QVector<AgeBand> m_ageBands;
};

}  // namespace velmora
