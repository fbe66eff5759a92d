// The laboratory quality window: the heading band with print, CSV and close, the criteria band,
// a tab per level over the table of figures (marked figures in red, the total and the reference
// ranges under the rows; with the laboratory level the HPV DNA table of the laboratories under it),
// the chart of the level beside it with its choice of figure, and the results behind the current
// row below.
#pragma once

#include "AnalysisWindow.h"

#include "reports/LabQualityFormLogic.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QTableWidget;

namespace velmora {

class BackgroundRead;

class ChartView;
class LazyRowGrid;

class LabQualityForm : public QDialog {
public:
    LabQualityForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    LabQualityFormLogic& logic() { return m_logic; }
    // Reads the figures and shows the first level; false when the run was refused or failed.
    bool run(const LabQualityRun& run);
    // The figures are being read.
    bool busy() const;
    BackgroundRead* reportRead() const { return m_read; }

    QLabel* heading() const { return m_bands.heading; }
    QLabel* criteria() const { return m_bands.criteria; }
    QTabBar* levels() const { return m_levels; }
    QTableWidget* table() const { return m_table; }
    // The HPV DNA table, shown with the laboratory level.
    QTableWidget* hpvTable() const { return m_hpvTable; }
    QComboBox* chartChoice() const { return m_chartChoice; }
    ChartView* chart() const { return m_chart; }
    LazyRowGrid* drillDown() const { return m_drill.grid; }
    QPushButton* printButton() const { return m_bands.print; }
    QPushButton* csvButton() const { return m_bands.csv; }

    // The print button's choice while the results of a row are shown: the table (false) or
    // those results (true).
    std::function<std::optional<bool>()> choosePrintLevel;

private:
    void showLevel();
    void rowChanged(int row);

    DataModule& m_dm;
    LabQualityFormLogic m_logic;
    BackgroundRead* m_read = nullptr;
    bool m_figuresShown = false;
    AnalysisBands m_bands;
    QTabBar* m_levels = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_hpvTitle = nullptr;
    QTableWidget* m_hpvTable = nullptr;
    QComboBox* m_chartChoice = nullptr;
    ChartView* m_chart = nullptr;
    DrillDownPanel m_drill;
};

}  // namespace velmora
