// The population search dialog: ID, first name and surname, the women found, OK or cancel.
#pragma once

#include "platform/ui/SearchDialog.h"
#include "population/PopulationSearchDialogLogic.h"

class QLineEdit;

namespace velmora {

class PopulationSearchDialog : public SearchDialog {
    Q_OBJECT
public:
    PopulationSearchDialog(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    PopulationSearchDialogLogic& logic() { return m_logic; }
    QLineEdit* firstNameBox() const { return m_first; }
    QLineEdit* lastNameBox() const { return m_last; }

protected:
    void readCriteria() override;
    void clearCriteria() override;

private:
    PopulationSearchDialogLogic m_logic;
    QLineEdit *m_id, *m_first, *m_last;
};

}  // namespace velmora
