/*
 * Shows laboratory quality figures one level at a time: a tab bar picks the level, the main table
 * holds that level's rows with a total line and a reference line under them, an HPV DNA table
 * appears when the level has one, a chart beside them shows the figure chosen in a combo box, and
 * the results behind the current row fill a drill-down grid below. run hands the request to
 * LabQualityFormLogic and reads the figures in one background read. After they arrive, changing
 * tab or chart redraws from the logic without another read. showLevel rebuilds both tables from
 * scratch each time, with their signals blocked.
 */
#include "LabQualityForm.h"

#include "AnalysisWindow.h"

#include "platform/ui/BackgroundRead.h"
#include "records/DataModule.h"

#include "platform/ui/ChartView.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/LazyRowModel.h"
#include "records/Schema.h"

#include <QBrush>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Writes one table row from cells, one item per cell from column 0: columns after the first are
// right-aligned, a marked cell is red and bold, bold makes the whole line bold, and a line that is
// not choosable gets only ItemIsEnabled, so its items cannot be selected or edited.
void placeLine(QTableWidget* table, int r, const QVector<QualityCell>& cells, bool bold,
               bool choosable) {
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c].text);
        if (c > 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (cells[c].marked)
            item->setForeground(QBrush(Qt::red));
        if (bold || cells[c].marked) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        if (!choosable)
            item->setFlags(Qt::ItemIsEnabled);
        table->setItem(r, c, item);
    }
}

// The figures' titles on two lines, so that the columns stay narrow.
QStringList twoLineTitles(const QStringList& titles) {
    // Replaces only the first blank of each title with a line break, so "A B C" becomes "A" over
    // "B C"; the first column's title, titles without a blank and titles beginning with one stay
    // as they are.
    QStringList shown;
    for (int c = 0; c < titles.size(); ++c) {
        QString title = titles[c];
        const qsizetype blank = title.indexOf(QLatin1Char(' '));
        if (c > 0 && blank > 0)
            title[blank] = QLatin1Char('\n');
        shown << title;
    }
    return shown;
}

}  // namespace

LabQualityForm::LabQualityForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_logic(dm, ui) {
    m_bands = beginAnalysisWindow(
        this, LabQualityFormLogic::caption(),
        [this] {
            // The print choice is offered whenever a row has been drilled into.
            printChosenLevel(m_logic.drilledRow() >= 0, choosePrintLevel,
                             [this](bool drilled) { m_logic.print(drilled); });
        },
        [this] { m_logic.saveCsv(); });
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    m_read = addFiguresRead(this, layout, ui, [this] { return m_figuresShown; });

    m_levels = new QTabBar(this);
    // One tab per entry of kQualityLevels in that order, so a tab's index is also its index into
    // kQualityLevels, which the handler below relies on.
    for (QualityLevel level : kQualityLevels)
        m_levels->addTab(QStringLiteral("แยกตาม ") + LabQualityFormLogic::levelTitle(level));
    layout->addWidget(m_levels);
    connect(m_levels, &QTabBar::currentChanged, this, [this](int index) {
        // A negative index comes when no tab is current, and is dropped before it could index
        // kQualityLevels.
        if (index < 0)
            return;
        m_logic.setLevel(kQualityLevels[size_t(index)]);
        showLevel();
    });

    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* top = new QWidget(splitter);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* tablePanel = new QWidget(top);
    auto* tableLayout = new QVBoxLayout(tablePanel);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    // The stretched last section is switched off so the fixed width showLevel sets holds for the
    // last column too.
    m_table = newSummaryTable(tablePanel);
    m_table->horizontalHeader()->setStretchLastSection(false);
    // Only the main table drives the drill-down; the HPV table has no such connection and its rows
    // are placed as not choosable.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) { rowChanged(row); });
    // Stretch 3 here against 2 for the HPV table shares the panel's height between the tables when
    // both show.
    tableLayout->addWidget(m_table, 3);
    m_hpvTitle = new QLabel(LabQualityFormLogic::hpvTitle(), tablePanel);
    QFont bold = m_hpvTitle->font();
    bold.setBold(true);
    m_hpvTitle->setFont(bold);
    tableLayout->addWidget(m_hpvTitle);
    m_hpvTable = newSummaryTable(tablePanel);
    m_hpvTable->horizontalHeader()->setStretchLastSection(false);
    tableLayout->addWidget(m_hpvTable, 2);
    // The mark legend and both sets of notes stay on one wrapped label under the tables for every
    // level.
    auto* legend = new QLabel(LabQualityFormLogic::markLegend() + QStringLiteral("\n") +
                                  LabQualityFormLogic::notes() + QStringLiteral("\n") +
                                  LabQualityFormLogic::hpvNotes(),
                              tablePanel);
    legend->setWordWrap(true);
    tableLayout->addWidget(legend);
    topLayout->addWidget(tablePanel, 5);

    auto* chartPanel = new QWidget(top);
    auto* chartLayout = new QVBoxLayout(chartPanel);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    // Item order matters: the handler below maps index 1 to the unsatisfactory rate and any other
    // index to the median turnaround.
    m_chartChoice = new QComboBox(chartPanel);
    m_chartChoice->addItem(QStringLiteral("กราฟวันรอผล (มัธยฐาน)"));
    m_chartChoice->addItem(QStringLiteral("กราฟร้อยละ Unsatisfactory"));
    chartLayout->addWidget(m_chartChoice);
    m_chart = new ChartView(chartPanel);
    m_chart->setMinimumWidth(280);
    chartLayout->addWidget(m_chart, 1);
    topLayout->addWidget(chartPanel, 1);
    // Records the choice in the logic, so showLevel keeps the same chart after a tab change, and
    // redraws at once.
    connect(m_chartChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_logic.setChartShown(index == 1 ? QualityChart::UnsatisfactoryRate
                                         : QualityChart::TurnaroundMedian);
        m_chart->setChart(m_logic.chart(m_logic.chartShown()));
    });

    // A plain LazyRowModel over m_logic.drillDown(), so results are not coloured here; its columns
    // are sized by field below.
    m_drill = addDrillDownPanel(
        splitter, new LazyRowModel(m_logic.drillDown(), LabQualityFormLogic::resultColumns(), this),
        0);
    sizeColumns(m_drill.grid, LabQualityFormLogic::resultColumns(),
                {{db::pap_lab::CYTO_NO, 70},
                 {QStringLiteral("full_name"), 190},
                 {db::pap_lab::RECEIVE_DATE, 100},
                 {db::pap_lab::REPORT_DATE, 100},
                 {QStringLiteral("days"), 60},
                 {QStringLiteral("adequacy_name"), 170},
                 {QStringLiteral("result"), 300}},
                150);
    layout->addWidget(splitter, 1);
    // The tables and chart get three parts of the splitter's height, the drill-down two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    // Read only when print is clicked, so assigning it after the bands exist is enough.
    choosePrintLevel = [this] {
        return askPrintLevel(m_bands.print,
                             QStringLiteral("พิมพ์รายการผลตรวจ ") + m_logic.drillDownTitle());
    };
    resize(1280, 800);
}

bool LabQualityForm::run(const LabQualityRun& run) {
    // Reset first, so a refused run or a read that ends early leaves the figures counted as not
    // shown.
    m_figuresShown = false;
    if (!m_logic.begin(run))
        return false;
    m_bands.heading->setText(m_logic.heading());
    m_bands.criteria->setText(m_logic.criteriaLine());
    // The read is given the run as passed; the tables stay empty until the figures arrive and
    // showLevel runs.
    readInBackground(m_read, m_dm, run, &LabQualityFormLogic::figuresOf,
                     [this](LabQualityFormLogic::Figures figures) {
                         m_logic.take(std::move(figures));
                         m_figuresShown = true;
                         showLevel();
                     });
    return true;
}

bool LabQualityForm::busy() const {
    return m_read->busy();
}

void LabQualityForm::showLevel() {
    // Copied once, so the row count and the rows placed come from the same list.
    const QVector<QVector<QualityCell>> rows = m_logic.rows();
    {
        // Blocks currentCellChanged while the table is cleared and refilled, so rowChanged does
        // not drill into rows of the level being replaced.
        QSignalBlocker quiet(m_table);
        m_table->clear();
        const QStringList titles = m_logic.columnTitles();
        m_table->setColumnCount(int(titles.size()));
        // Two rows more than the level has: with 5 rows, rows 0 to 4 are choosable, row 5 is the
        // bold total and row 6 the reference line.
        m_table->setRowCount(int(rows.size()) + 2);
        m_table->setHorizontalHeaderLabels(twoLineTitles(titles));
        for (int r = 0; r < rows.size(); ++r)
            placeLine(m_table, r, rows[r], false, true);
        placeLine(m_table, int(rows.size()), m_logic.totalLine(), true, false);
        placeLine(m_table, int(rows.size()) + 1, m_logic.referenceLine(), false, false);
        // Wide enough for the titles and for the reference ranges under the figures.
        static const int widths[] = {160, 66, 100, 66, 66, 96, 66, 70, 84, 84, 84};
        // Only the first 11 columns get a fixed width; any further column keeps the table's
        // default.
        for (int c = 0; c < titles.size() && c < int(std::size(widths)); ++c)
            m_table->setColumnWidth(c, widths[c]);
    }
    // The HPV title and table show and hide together, following the current level.
    m_hpvTitle->setVisible(m_logic.showsHpv());
    m_hpvTable->setVisible(m_logic.showsHpv());
    if (m_logic.showsHpv()) {
        QSignalBlocker quiet(m_hpvTable);
        m_hpvTable->clear();
        const QStringList titles = LabQualityFormLogic::hpvColumnTitles();
        const QVector<QVector<QualityCell>> hpvRows = m_logic.hpvRows();
        m_hpvTable->setColumnCount(int(titles.size()));
        m_hpvTable->setRowCount(int(hpvRows.size()) + 2);
        m_hpvTable->setHorizontalHeaderLabels(twoLineTitles(titles));
        for (int r = 0; r < hpvRows.size(); ++r)
            placeLine(m_hpvTable, r, hpvRows[r], false, false);
        placeLine(m_hpvTable, int(hpvRows.size()), m_logic.hpvTotalLine(), true, false);
        placeLine(m_hpvTable, int(hpvRows.size()) + 1, LabQualityFormLogic::hpvReferenceLine(),
                  false, false);
        static const int widths[] = {160, 80, 80, 76, 76, 76, 84, 84, 84};
        for (int c = 0; c < titles.size() && c < int(std::size(widths)); ++c)
            m_hpvTable->setColumnWidth(c, widths[c]);
    }
    // Draws the new level's chart with the figure still chosen in the combo, and clears the
    // drill-down of the previous level.
    m_chart->setChart(m_logic.chart(m_logic.chartShown()));
    m_drill.clear();
}

void LabQualityForm::rowChanged(int row) {
    // Bounds come from the current level's rows, so the total and reference lines, at row size and
    // size + 1, are refused even if they become current; showResultsOf must also succeed before
    // the results show.
    if (row < 0 || row >= m_logic.tables().rows(m_logic.level()).size() ||
        !m_logic.showResultsOf(row))
        return;
    m_drill.show(m_logic.drillDownTitle(), m_logic.drillDown());
}

}  // namespace velmora
