// The safety-net window: the heading band with print, CSV and close, the criteria band, the
// buttons that open the chosen woman's request and history, the list of women (a double click
// opens the request) and the chart of the months waited beside it.
#pragma once

#include "AnalysisWindow.h"

#include "reports/SafetyNetFormLogic.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace velmora {

class ChartView;
class LazyRowGrid;
class LazyRowModel;

class BackgroundRead;

class SafetyNetForm : public QDialog {
public:
    SafetyNetForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    SafetyNetFormLogic& logic() { return m_logic; }
    // The list under the criteria handed over; false (after the message) when it cannot run.
    bool run(const screens::SafetyNetForm::Args& args);
    // The list is being read.
    bool busy() const;
    BackgroundRead* reportRead() const { return m_read; }

    QLabel* heading() const { return m_bands.heading; }
    QLabel* criteria() const { return m_bands.criteria; }
    LazyRowGrid* list() const { return m_list; }
    ChartView* chart() const { return m_chart; }
    QPushButton* printButton() const { return m_bands.print; }
    QPushButton* csvButton() const { return m_bands.csv; }
    QPushButton* requestButton() const { return m_request; }
    QPushButton* historyButton() const { return m_history; }

private:
    void showList();

    DataModule& m_dm;
    SafetyNetFormLogic m_logic;
    AnalysisBands m_bands;
    QPushButton *m_request = nullptr, *m_history = nullptr;
    LazyRowModel* m_model = nullptr;
    LazyRowGrid* m_list = nullptr;
    ChartView* m_chart = nullptr;
    BackgroundRead* m_read = nullptr;
    bool m_figuresShown = false;
};

}  // namespace velmora
