// The VIA search dialog: service dates, document number and names, the screenings found, OK or
// cancel.
#pragma once

#include "requests/ui/requestsearchdialog.h"
#include "via/TFrinqVIALogic.h"

class QCheckBox;
class QLineEdit;

namespace velmora {

class ThaiDateEdit;

class TFrinqVIA : public RequestSearchDialog {
    Q_OBJECT
public:
    TFrinqVIA(Tdm& dm, Interaction& ui, QWidget* parent = nullptr);

    TFrinqVIALogic& logic() { return m_logic; }
    QLineEdit* viaNoBox() const { return m_viaNo; }
    QLineEdit* firstNameBox() const { return m_first; }
    QLineEdit* lastNameBox() const { return m_last; }
    QCheckBox* allDatesBox() const { return m_allDates; }

    void clearTexts() override;
    QVariantMap chosen() override { return m_logic.chosen(); }

protected:
    void readCriteria() override;
    bool runSearch() override { return m_logic.search(); }
    bool sortByColumn(int) override { return false; }  // the list keeps the table's order
    void setCurrent(int row) override { m_logic.setCurrent(row); }
    int current() const override { return m_logic.current(); }
    SearchLogic& searchLogic() override { return m_logic; }

private:
    TFrinqVIALogic m_logic;
    QLineEdit *m_viaNo, *m_first, *m_last;
    ThaiDateEdit *m_from, *m_to;
    QCheckBox* m_allDates;
};

}  // namespace velmora
