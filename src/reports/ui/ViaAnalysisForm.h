// The VIA analysis window: the heading band with print, CSV and close, the criteria band, and
// the report: the screening list (positive VIA results in red), or the summary with room for
// its chart beside it and the screenings of its current row below.
#pragma once

#include "AnalysisWindow.h"

#include "reports/ViaAnalysisFormLogic.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace velmora {

class BackgroundRead;
class LazyRowGrid;
class LazyRowModel;
class ChartView;

class ViaAnalysisForm : public QDialog {
public:
    ViaAnalysisForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    ViaAnalysisFormLogic& logic() { return m_logic; }
    // runReport, then the report shown.
    // The report begun: the heading and criteria at once, a summary's figures read in the
    // background (the window closes when that read is stopped or fails before any came).
    bool run(const ViaReportRun& run);
    // The figures are being read.
    bool busy() const;
    BackgroundRead* reportRead() const { return m_read; }

    QLabel* heading() const { return m_bands.heading; }
    QLabel* criteria() const { return m_bands.criteria; }
    LazyRowGrid* list() const { return m_list; }
    QTableWidget* summary() const { return m_summary; }
    ChartView* chart() const { return m_chart; }
    LazyRowGrid* drillDown() const { return m_drill.grid; }
    QPushButton* printButton() const { return m_bands.print; }
    QPushButton* csvButton() const { return m_bands.csv; }

    // The print button's choice while the screenings of a summary row are shown: the summary
    // (false) or those screenings (true).
    std::function<std::optional<bool>()> choosePrintLevel;

private:
    void readSummary();
    void showReport();
    void showSummary();
    void showChart();
    void summaryTitleClicked(int column);
    void summaryRowChanged(int row);

    Interaction& m_ui;
    DataModule& m_dm;
    ViaAnalysisFormLogic m_logic;
    AnalysisBands m_bands;
    LazyRowModel* m_listModel = nullptr;
    LazyRowGrid* m_list = nullptr;
    QWidget* m_summaryPanel = nullptr;
    QTableWidget* m_summary = nullptr;
    ChartView* m_chart = nullptr;
    DrillDownPanel m_drill;
    BackgroundRead* m_read = nullptr;
    bool m_figuresShown = false;
};

}  // namespace velmora
