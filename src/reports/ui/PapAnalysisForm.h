// The Pap smear analysis window: the heading band with print and close, the criteria band, and
// the report: the request list, or the summary with the requests of its current row below it.
#pragma once

#include "AnalysisWindow.h"

#include "reports/PapAnalysisFormLogic.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace velmora {

class BackgroundRead;
class ChartView;
class LazyRowGrid;
class LazyRowModel;

class PapAnalysisForm : public QDialog {
public:
    PapAnalysisForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    PapAnalysisFormLogic& logic() { return m_logic; }
    // runReport, then the report shown.
    // The report begun: the heading and criteria at once, a summary's figures read in the
    // background (the window closes when that read is stopped or fails before any came).
    bool run(const PapReportRun& run);
    // A read is under way.
    bool busy() const;
    BackgroundRead* reportRead() const { return m_read; }

    QLabel* heading() const { return m_bands.heading; }
    QLabel* criteria() const { return m_bands.criteria; }
    LazyRowGrid* list() const { return m_list; }
    QTableWidget* summary() const { return m_summary; }
    QTableWidget* breakdown() const { return m_breakdown; }
    ChartView* chart() const { return m_chart; }
    LazyRowGrid* drillDown() const { return m_drill.grid; }
    QPushButton* printButton() const { return m_bands.print; }
    QPushButton* csvButton() const { return m_bands.csv; }

private:
    void readSummary();
    void readCounts();
    void showReport();
    void makeListGrid();
    void showSummary();
    void summaryTitleClicked(int column);
    void summaryRowChanged(int row);
    void breakdownRowChanged(int row);
    void showDrillDown();
    void printChosenLevel();
    void openRequest(LazyRowGrid* grid, SearchResult& result, const QPoint& at);

    Interaction& m_ui;
    DataModule& m_dm;
    PapAnalysisFormLogic m_logic;
    AnalysisBands m_bands;
    QVector<SearchColumn> m_listColumns;
    LazyRowModel* m_listModel = nullptr;
    LazyRowGrid* m_list = nullptr;
    QTableWidget* m_summary = nullptr;
    QTableWidget* m_breakdown = nullptr;
    ChartView* m_chart = nullptr;
    DrillDownPanel m_drill;
    QWidget* m_summaryPanel = nullptr;
    // The report's figures, and the breakdown of its current row.
    BackgroundRead* m_read = nullptr;
    BackgroundRead* m_rowRead = nullptr;
    bool m_figuresShown = false;
};

}  // namespace velmora
