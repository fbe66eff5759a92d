// The HPV test search dialog: numbers, ID and names, dates, unit and laboratory, result, next step
// and "due now"; the tests found; OK or cancel.
#pragma once

#include "hpv/HpvSearchDialogLogic.h"
#include "platform/ui/SearchDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace velmora {

class ThaiDateEdit;

class HpvSearchDialog : public SearchDialog {
    Q_OBJECT
public:
    HpvSearchDialog(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    HpvSearchDialogLogic& logic() { return m_logic; }
    QCheckBox* dueNowBox() const { return m_dueNow; }

protected:
    void readCriteria() override;
    void clearCriteria() override;

private:
    HpvSearchDialogLogic m_logic;
    QLineEdit *m_trNo, *m_specimen, *m_id, *m_first, *m_last, *m_unit, *m_lab;
    QComboBox *m_dateKind, *m_result, *m_step;
    ThaiDateEdit *m_from, *m_to;
    QCheckBox *m_allDates, *m_dueNow;
};

}  // namespace velmora
