// The result search dialog: request and result criteria, the requests found with their
// results, OK or cancel.
#pragma once

#include "cytology/ResultSearchDialogLogic.h"
#include "platform/ui/SearchDialog.h"

class QCheckBox;
class QLineEdit;

namespace velmora {

class RequestSearchPanel;
class ThaiDateEdit;

class ResultSearchDialog : public SearchDialog {
    Q_OBJECT
public:
    ResultSearchDialog(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    ResultSearchDialogLogic& logic() { return m_logic; }
    RequestSearchPanel* panel() const { return m_panel; }
    QLineEdit* cytoNoBox() const { return m_cytoNo; }

    // What the result form does before showing: a number or a first name, both all-dates boxes
    // ticked, and a search.
    void prepare(const QString& trNo, const QString& firstName);

protected:
    void readCriteria() override;
    void clearCriteria() override;

private:
    void fill();

    ResultSearchDialogLogic m_logic;
    RequestSearchPanel* m_panel;
    ThaiDateEdit *m_reportFrom, *m_reportTo;
    QCheckBox* m_allReportDates;
    QLineEdit* m_cytoNo;
};

}  // namespace velmora
