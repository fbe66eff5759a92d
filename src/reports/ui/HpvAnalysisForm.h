// The HPV DNA analysis window: the heading band with print, CSV and close, the criteria band, and
// the report: the list of tests (positive results in red), or the count table with its chart
// beside it and the tests of its current row below. A double click on a test opens it in the HPV
// test form.
#pragma once

#include "AnalysisWindow.h"

#include "reports/HpvAnalysisFormLogic.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace velmora {

class ChartView;
class BackgroundRead;
class LazyRowGrid;
class LazyRowModel;

class HpvAnalysisForm : public QDialog {
public:
    HpvAnalysisForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    HpvAnalysisFormLogic& logic() { return m_logic; }
    // runReport, then the report shown.
    // The report begun: the heading and criteria at once, a summary's figures read in the
    // background (the window closes when that read is stopped or fails before any came).
    bool run(const HpvReportRun& run);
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

    // The print button's choice while the tests of a summary row are shown: the summary (false)
    // or those tests (true).
    std::function<std::optional<bool>()> choosePrintLevel;

private:
    void readSummary();
    void showReport();
    void showSummary();
    void summaryTitleClicked(int column);
    void summaryRowChanged(int row);

    DataModule& m_dm;
    HpvAnalysisFormLogic m_logic;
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
