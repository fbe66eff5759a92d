// The request search dialog: request criteria, the requests found with their results, OK or
// cancel.
#pragma once

#include "core/ui/SearchDialog.h"
#include "requests/TFrinqpaptranLogic.h"

namespace velmora {

class RequestSearchPanel;

class TFrinqpaptran : public SearchDialog {
    Q_OBJECT
public:
    TFrinqpaptran(Tdm& dm, Interaction& ui, QWidget* parent = nullptr);

    TFrinqpaptranLogic& logic() { return m_logic; }
    RequestSearchPanel* panel() const { return m_panel; }

    // What an opener may do before showing: a number, all dates, and a search.
    void prepare(const QString& trNo, bool allDates);

protected:
    void readCriteria() override;
    void clearCriteria() override;

private:
    TFrinqpaptranLogic m_logic;
    RequestSearchPanel* m_panel;
};

}  // namespace velmora
