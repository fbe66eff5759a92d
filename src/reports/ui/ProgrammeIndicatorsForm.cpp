/*
 * Builds the programme indicators dialog and drives it. run() hands the run to the logic, fills
 * the heading and criteria bands, then reads the figures in the background through m_read; on
 * arrival the logic takes them and showFigures fills the summary grid and chart. Moving the
 * summary's current cell or switching between numerator and denominator calls showMembers, which
 * asks the logic for that row's members and shows one of three lazy grids. The three grids each
 * have their own model over the same drill-down result of the logic. m_figuresShown is shared with
 * the figures read: run() clears it and the arrival callback sets it.
 */
#include "ProgrammeIndicatorsForm.h"

#include "AnalysisWindow.h"

#include "platform/ui/BackgroundRead.h"
#include "records/DataModule.h"

#include "platform/ui/ChartView.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/LazyRowModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

ProgrammeIndicatorsForm::ProgrammeIndicatorsForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_logic(dm, ui) {
    // The print button passes printChosenLevel whether a summary row has been drilled into
    // (drilledRow() >= 0), a prompt for the print level titled with the drill-down title, and the
    // print call that takes the chosen level as members; CSV goes straight to the logic.
    m_bands = beginAnalysisWindow(
        this, ProgrammeIndicatorsFormLogic::caption(),
        [this] {
            printChosenLevel(
                m_logic.drilledRow() >= 0,
                [this] {
                    return askPrintLevel(m_bands.print,
                                         QStringLiteral("พิมพ์รายชื่อ ") + m_logic.drillDownTitle());
                },
                [this](bool members) { m_logic.print(members); });
        },
        [this] { m_logic.saveCsv(); });
    // The layout is cast to a QVBoxLayout so that the figures read and the splitter can be
    // appended under the bands.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The predicate reports m_figuresShown, which run() clears and the figures callback sets.
    m_read = addFiguresRead(this, layout, ui, [this] { return m_figuresShown; });

    auto* splitter = new QSplitter(Qt::Vertical, this);
    const SummaryWithChart top = addSummaryWithChart(splitter, 5, 2, 340);
    m_summary = top.summary;
    m_chart = top.chart;

    auto* bottom = new QWidget(splitter);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    auto* choice = new QHBoxLayout;
    m_drillTitle = new QLabel(QStringLiteral("ดูรายละเอียด"), bottom);
    m_numerator = new QRadioButton(QStringLiteral("ตัวตั้ง"), bottom);
    m_denominator = new QRadioButton(QStringLiteral("ตัวหาร"), bottom);
    // The numerator starts checked, so the first drill-down of a row shows its numerator.
    m_numerator->setChecked(true);
    choice->addWidget(m_drillTitle, 1);
    choice->addWidget(m_numerator);
    choice->addWidget(m_denominator);
    bottomLayout->addLayout(choice);
    // The women, request and HPV test models all read the same drill-down result of the logic,
    // each with its own columns; only the grid that matches the drilled kind is visible.
    m_womenModel =
        new LazyRowModel(m_logic.drillDown(), ProgrammeIndicatorsFormLogic::womenColumns(), this);
    m_women = new LazyRowGrid(m_womenModel, 0, bottom);
    m_requestModel =
        new LazyRowModel(m_logic.drillDown(), ProgrammeIndicatorsFormLogic::requestColumns(), this);
    m_requests = new LazyRowGrid(m_requestModel, 0, bottom);
    // Widths are set by column index, so these indexes must exist in the women columns; the other
    // columns keep their default width.
    m_women->view()->setColumnWidth(0, 200);
    m_women->view()->setColumnWidth(1, 130);
    m_women->view()->setColumnWidth(3, 330);
    m_women->view()->setColumnWidth(5, 180);
    m_requests->view()->setColumnWidth(0, 130);
    m_requests->view()->setColumnWidth(3, 200);
    m_requests->view()->setColumnWidth(4, 130);
    m_requests->view()->setColumnWidth(5, 260);
    // Only the women grid is visible at first; showMembers decides which of the three grids to
    // show.
    m_requests->hide();
    m_hpvModel =
        new LazyRowModel(m_logic.drillDown(), ProgrammeIndicatorsFormLogic::hpvTestColumns(), this);
    m_hpvTests = new LazyRowGrid(m_hpvModel, 0, bottom);
    m_hpvTests->view()->setColumnWidth(0, 130);
    m_hpvTests->view()->setColumnWidth(3, 200);
    m_hpvTests->view()->setColumnWidth(4, 130);
    m_hpvTests->view()->setColumnWidth(7, 260);
    m_hpvTests->view()->setColumnWidth(8, 220);
    m_hpvTests->hide();
    // A chosen HPV test row is passed by its index to the logic, which opens it.
    connect(m_hpvTests, &LazyRowGrid::rowChosen, this,
            [this](int row) { m_logic.openHpvTest(row); });
    bottomLayout->addWidget(m_women, 1);
    bottomLayout->addWidget(m_requests, 1);
    bottomLayout->addWidget(m_hpvTests, 1);
    layout->addWidget(splitter, 1);

    // currentCellChanged also fires when the current cell moves within the same row, so
    // showMembers runs again for that row; the lambda ignores the signal's arguments.
    connect(m_summary, &QTableWidget::currentCellChanged, this, [this] { showMembers(); });
    // Only the numerator's toggled signal is connected. The two radio buttons share a parent and
    // are auto-exclusive, so checking either one toggles the numerator, and one switch calls
    // showMembers once.
    connect(m_numerator, &QRadioButton::toggled, this, [this] { showMembers(); });
    resize(1200, 760);
}

// The flag is cleared before begin(), so a refused run leaves no earlier figures counted as shown;
// a refusal returns false and starts no read.
bool ProgrammeIndicatorsForm::run(const IndicatorRun& run) {
    m_figuresShown = false;
    if (!m_logic.begin(run))
        return false;
    m_bands.heading->setText(m_logic.heading());
    m_bands.criteria->setText(m_logic.criteriaLine());
    // figuresOf is applied to the indicators' run by the background read; the callback stores the
    // table in the logic before it sets the flag and draws.
    readInBackground(m_read, m_dm, m_logic.indicators().run(),
                     &ProgrammeIndicatorsFormLogic::figuresOf, [this](SummaryTable figures) {
                         m_logic.takeFigures(std::move(figures));
                         m_figuresShown = true;
                         showFigures();
                     });
    return true;
}

bool ProgrammeIndicatorsForm::busy() const {
    return m_read->busy();
}

void ProgrammeIndicatorsForm::showFigures() {
    // The value column tells days from percentages, so its cells are the logic's texts.
    const QVector<SummaryColumn> columns = ProgrammeIndicatorsFormLogic::summaryColumns();
    // fillSummaryTable writes generic cells, and column 3 is then rewritten with the logic's own
    // texts for each row.
    fillSummaryTable(m_summary, columns, m_logic.summary(), {});
    // item() may be null for a cell that fillSummaryTable left empty, so each item is checked
    // before it is written.
    for (int r = 0; r < m_logic.summary().rows.size(); ++r)
        if (QTableWidgetItem* item = m_summary->item(r, 3))
            item->setText(
                ProgrammeIndicatorsFormLogic::cellText(m_logic.summary().rows[r], columns[3]));
    m_summary->setColumnWidth(0, 390);
    for (int c = 1; c <= 3; ++c)
        m_summary->setColumnWidth(c, 80);
    m_summary->setColumnWidth(4, 120);
    m_chart->setChart(m_logic.chart());
}

// When there is no current row (-1) or the logic refuses the row, the grids and title stay as they
// were.
void ProgrammeIndicatorsForm::showMembers() {
    const int row = m_summary->currentRow();
    if (row < 0 || !m_logic.showMembersOf(row, m_numerator->isChecked()))
        return;
    m_drillTitle->setText(drillDownTitle(m_logic.drillDownTitle()));
    // Women take precedence over HPV tests, and when the row drills into neither, the requests
    // grid is used; exactly one grid is left visible.
    const bool women = m_logic.drilledWomen(), tests = m_logic.drilledHpvTests();
    m_women->setVisible(women);
    m_hpvTests->setVisible(tests);
    m_requests->setVisible(!women && !tests);
    // The model is picked by the same rule as the grid, so the rows reload into the visible grid.
    LazyRowModel* model = women ? m_womenModel : tests ? m_hpvModel : m_requestModel;
    showDrillDownRows(model,
                      women   ? m_women
                      : tests ? m_hpvTests
                              : m_requests,
                      m_logic.drillDown());
}

}  // namespace velmora
