// The result search dialog: request and result criteria, the requests found with their
// results, OK or cancel.
#pragma once

#include "cytology/TFrinqpaplabLogic.h"
#include "requests/ui/requestsearchdialog.h"

class QCheckBox;
class QLineEdit;

namespace velmora {

class RequestSearchPanel;
class ThaiDateEdit;

class TFrinqpaplab : public RequestSearchDialog {
    Q_OBJECT
public:
    TFrinqpaplab(Tdm& dm, Interaction& ui, QWidget* parent = nullptr);

    TFrinqpaplabLogic& logic() { return m_logic; }
    RequestSearchPanel* panel() const { return m_panel; }
    QLineEdit* cytoNoBox() const { return m_cytoNo; }

    // What the result form does before showing: a number or a first name, both all-dates boxes
    // ticked, and a search.
    void prepare(const QString& trNo, const QString& firstName);

    void clearTexts() override;
    QVariantMap chosen() override { return m_logic.chosen(); }

protected:
    void readCriteria() override;
    bool runSearch() override { return m_logic.search(); }
    bool sortByColumn(int column) override { return m_logic.sortByColumn(column); }
    void setCurrent(int row) override { m_logic.setCurrent(row); }
    int current() const override { return m_logic.current(); }
    SearchLogic& searchLogic() override { return m_logic; }

private:
    void fill();

    TFrinqpaplabLogic m_logic;
    RequestSearchPanel* m_panel;
    ThaiDateEdit *m_reportFrom, *m_reportTo;
    QCheckBox* m_allReportDates;
    QLineEdit* m_cytoNo;
};

}  // namespace velmora
