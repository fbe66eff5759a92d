// The request search dialog: request criteria, the requests found with their results, OK or
// cancel.
#pragma once

#include "platform/ui/SearchDialog.h"
#include "requests/RequestSearchDialogLogic.h"

namespace velmora {

class RequestSearchPanel;

class RequestSearchDialog : public SearchDialog {
    Q_OBJECT
public:
    RequestSearchDialog(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    RequestSearchDialogLogic& logic() { return m_logic; }
    RequestSearchPanel* panel() const { return m_panel; }

    // What an opener may do before showing: a number, all dates, and a search.
    void prepare(const QString& trNo, bool allDates);

protected:
    void readCriteria() override;
    void clearCriteria() override;

private:
    RequestSearchDialogLogic m_logic;
    RequestSearchPanel* m_panel;
};

}  // namespace velmora
