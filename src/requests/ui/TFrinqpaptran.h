// The request search dialog: request criteria, the requests found with their results, OK or
// cancel.
#pragma once

#include "requests/TFrinqpaptranLogic.h"
#include "requestsearchdialog.h"

namespace velmora {

class RequestSearchPanel;

class TFrinqpaptran : public RequestSearchDialog {
    Q_OBJECT
public:
    TFrinqpaptran(Tdm& dm, Interaction& ui, QWidget* parent = nullptr);

    TFrinqpaptranLogic& logic() { return m_logic; }
    RequestSearchPanel* panel() const { return m_panel; }

    // What an opener may do before showing: a number, all dates, and a search.
    void prepare(const QString& trNo, bool allDates);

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
    TFrinqpaptranLogic m_logic;
    RequestSearchPanel* m_panel;
};

}  // namespace velmora
