// The VIA search dialog: service dates, document number and names, the screenings found, OK or
// cancel.
#pragma once

#include "platform/ui/SearchDialog.h"
#include "via/ViaSearchDialogLogic.h"

class QCheckBox;
class QLineEdit;

namespace velmora {

class ThaiDateEdit;

class ViaSearchDialog : public SearchDialog {
    Q_OBJECT
public:
    ViaSearchDialog(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    ViaSearchDialogLogic& logic() { return m_logic; }
    QLineEdit* firstNameBox() const { return m_first; }
    QLineEdit* lastNameBox() const { return m_last; }
    QCheckBox* allDatesBox() const { return m_allDates; }

protected:
    void readCriteria() override;
    void clearCriteria() override;

private:
    ViaSearchDialogLogic m_logic;
    QLineEdit *m_viaNo, *m_first, *m_last;
    ThaiDateEdit *m_from, *m_to;
    QCheckBox* m_allDates;
};

}  // namespace velmora
