// The request form's identity and age rules: the national ID and what it links, the title,
// the birth date, the age and its target group, and the smear date that the age counts from.
// The rules themselves are the ones every form shares (records/IdentityRules); this part ties
// them to the request's columns and adds the links and the target group.
#pragma once

#include "RequestRecord.h"
#include "records/IdentityRules.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

namespace velmora {

class Interaction;
class DataModule;

class RequestIdentityRules {
public:
    RequestIdentityRules(DataModule& dm, Interaction& ui, RequestRecord& record);

    // Reads the target-group age bands (pap_age, PAP).
    void loadAgeBands();

    void leaveObtainDate();
    static bool idTextValid(const QString& digits);  // the ID box's text colour
    // The length rule, the check-digit warning, then the links of the ID: the same-year check,
    // the fills from her earlier request and from the population register, the last Pap smear
    // of a new request and the badge. False: the focus stays. When the user chose to see the
    // same-year request instead, showRequested() names it (the form loads it).
    bool leaveIdNo();
    QString showRequested() const { return m_showTrNo; }
    // The other request of the same calendar year found on leaving the ID box.
    const QString& dupTrNo() const { return m_dupTrNo; }
    // checkPopulation: the identity from the population register, when she is in it.
    void checkPopulation();
    // showPopulationBadge: whether the ID is in the population register (the badge).
    bool isPopulationMember() const { return m_member; }
    void showPopulationBadge();
    void leaveTitle();
    RequestFocus leaveBirthDayOrMonth();
    RequestFocus leaveBirthYear();
    void enterAge();
    void leaveAge();
    bool validPapAge(double age) const;

private:
    void showAge();        // AGE just received a value: the target-group warning
    void setAge(int age);  // counted from the birth year: stored, then showAge()
    void computeAgeFromBirthYear();
    void linkIdentity();
    void updateProfile(const QVariantMap& source);
    void copyIdentity(const IdentityView& source);

    DataModule& m_dm;
    Interaction& m_ui;
    RequestRecord& m_record;
    identity::AgeEntry m_ageEntry;
    QString m_dupTrNo, m_showTrNo;
    bool m_member = false;
    struct AgeBand {
        double from, to;
    };
    QVector<AgeBand> m_ageBands;
};

}  // namespace velmora
