// The population search dialog: ID, first name and surname, the women found, OK or cancel.
#pragma once

#include "core/ui/SearchDialog.h"
#include "population/TFrinqpopLogic.h"

class QLineEdit;

namespace velmora {

class TFrinqpop : public SearchDialog {
    Q_OBJECT
public:
    TFrinqpop(Tdm& dm, Interaction& ui, QWidget* parent = nullptr);

    TFrinqpopLogic& logic() { return m_logic; }
    QLineEdit* firstNameBox() const { return m_first; }
    QLineEdit* lastNameBox() const { return m_last; }

protected:
    void readCriteria() override;
    void clearCriteria() override;

private:
    TFrinqpopLogic m_logic;
    QLineEdit *m_id, *m_first, *m_last;
};

}  // namespace velmora
