// The programme indicators window: the heading band, the criteria band, the summary grid with
// the chart beside it, and under it the women, requests or HPV tests behind the numerator or the
// denominator of the current row ("ตัวตั้ง" / "ตัวหาร"); a double click on an HPV test opens it in
// the HPV test form.
#pragma once

#include "AnalysisWindow.h"

#include "reports/ProgrammeIndicatorsFormLogic.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace velmora {

class BackgroundRead;

class ChartView;
class LazyRowGrid;
class LazyRowModel;

class ProgrammeIndicatorsForm : public QDialog {
public:
    ProgrammeIndicatorsForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    ProgrammeIndicatorsFormLogic& logic() { return m_logic; }
    bool run(const IndicatorRun& run);
    // The figures are being read.
    bool busy() const;
    BackgroundRead* reportRead() const { return m_read; }
    QTableWidget* summary() const { return m_summary; }
    QRadioButton* denominatorButton() const { return m_denominator; }
    LazyRowGrid* women() const { return m_women; }
    LazyRowGrid* requests() const { return m_requests; }
    LazyRowGrid* hpvTests() const { return m_hpvTests; }

private:
    void showFigures();
    void showMembers();

    DataModule& m_dm;
    ProgrammeIndicatorsFormLogic m_logic;
    BackgroundRead* m_read = nullptr;
    bool m_figuresShown = false;
    AnalysisBands m_bands;
    QTableWidget* m_summary = nullptr;
    ChartView* m_chart = nullptr;
    QLabel* m_drillTitle = nullptr;
    QRadioButton *m_numerator = nullptr, *m_denominator = nullptr;
    LazyRowModel *m_womenModel = nullptr, *m_requestModel = nullptr, *m_hpvModel = nullptr;
    LazyRowGrid *m_women = nullptr, *m_requests = nullptr, *m_hpvTests = nullptr;
};

}  // namespace velmora
