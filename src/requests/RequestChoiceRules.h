// The request form's clinical choice groups: checkup or other reason, LMP, the last Pap smear
// and VIA, which boxes each choice opens, and the values a closed box gives up.
#pragma once

#include "RequestRecord.h"
#include "records/Column.h"

#include <QString>

namespace velmora {

class Interaction;
class DataModule;

class RequestChoiceRules {
public:
    static const QString kCheckupScreening;  // CLINICAL_DX default and the "S" reason

    RequestChoiceRules(DataModule& dm, Interaction& ui, RequestRecord& record);

    // Whether a choice-group box is open (editable).
    bool isOpen(RequestBox box) const;
    void chooseCheckup(const QString& code);  // "S" or "O"
    void reasonClosedUp(const QString& code);
    RequestFocus chooseLmp(const QString& code);  // "D", "R" or "Y"
    void choosePrevPap(const QString& code);      // "C", "S" or "N"
    void chooseVia(const QString& code);          // "N" or "Y"
    // Clears what the current choices leave closed.
    void refreshComponents();

private:
    // Sets the group's column and clears what the choice closes; false outside add and edit.
    bool choose(const db::Column& column, const QString& code);

    DataModule& m_dm;
    Interaction& m_ui;
    RequestRecord& m_record;
};

}  // namespace velmora
