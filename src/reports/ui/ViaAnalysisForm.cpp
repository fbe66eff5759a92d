/*
 * Builds and runs the VIA analysis window, which shows one of two reports. One is a lazy screening
 * list; the other is a summary table with its chart and, below it, a drill-down grid of the
 * screenings behind the current summary row. `ScreeningModel` colours positive results red in both
 * grids. For a list, `run` opens it at once and reads its total in the background. A summary is
 * read wholly in the background and shown by `showReport` when it arrives. Clicking a list title
 * re-shows the sorted list, while clicking a summary title re-reads the summary in its new order.
 */
#include "ViaAnalysisForm.h"

#include "AnalysisWindow.h"

#include "platform/SearchResult.h"
#include "platform/ui/BackgroundRead.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/LazyRowModel.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The screening rows with a positive VIA result written in red.
class ScreeningModel : public LazyRowModel {
public:
    ScreeningModel(SearchResult& result, const QVector<SearchColumn>& columns, QObject* parent)
        : LazyRowModel(result, columns, parent), m_rows(result) {}

    QVariant data(const QModelIndex& index, int role) const override {
        // The role is checked first so that every other role passes straight to the base model.
        // The row bound keeps `m_rows.row` from being asked for a row beyond `rowCount`.
        if (role == Qt::ForegroundRole && index.isValid() && index.row() < rowCount() &&
            ViaAnalysisFormLogic::isPositive(m_rows.row(index.row())))
            return QBrush(Qt::red);
        return LazyRowModel::data(index, role);
    }

private:
    // The same result the base model shows, kept so that a raw row can be tested for a positive
    // VIA.
    SearchResult& m_rows;
};

void sizeScreeningColumns(LazyRowGrid* grid, const QVector<SearchColumn>& columns) {
    // Widths are keyed by column field and built once. A field missing from this table gets the
    // 120 passed below.
    static const QHash<QString, int> widths = {{db::via_tran::TR_DATE, 100},
                                               {db::via_tran::VIA_NO, 110},
                                               {QStringLiteral("full_name"), 220},
                                               {db::via_tran::AGE, 50},
                                               {QStringLiteral("changwat"), 120},
                                               {QStringLiteral("via"), 80},
                                               {QStringLiteral("via_status_name"), 80},
                                               {QStringLiteral("via_sum_name"), 280}};
    sizeColumns(grid, columns, widths, 120);
}

}  // namespace

ViaAnalysisForm::ViaAnalysisForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_dm(dm), m_logic(dm, ui) {
    m_bands = beginAnalysisWindow(
        this, ViaAnalysisFormLogic::caption(),
        [this] {
            // Passes whether screenings of a summary row are on show (not a list and `drilledRow`
            // at least 0), the chooser set in the constructor, and a printer that takes the chosen
            // level.
            printChosenLevel(!m_logic.isList() && m_logic.drilledRow() >= 0, choosePrintLevel,
                             [this](bool drilled) { m_logic.print(drilled); });
        },
        [this] { m_logic.saveCsv(); });
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    m_read = addFiguresRead(this, layout, ui, [this] { return m_figuresShown; });

    m_listModel = new ScreeningModel(m_logic.result(), ViaAnalysisFormLogic::listColumns(), this);
    m_list = new LazyRowGrid(m_listModel, ViaAnalysisFormLogic::listFooterColumn(), this);
    sizeScreeningColumns(m_list, ViaAnalysisFormLogic::listColumns());
    layout->addWidget(m_list, 1);
    connect(m_list, &LazyRowGrid::titleClicked, this, [this](int column) {
        // The list is re-shown only when `sortByField` returns true.
        if (m_logic.sortByField(ViaAnalysisFormLogic::listColumns()[column].field))
            showReport();
    });

    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_summaryPanel = splitter;
    // The chart beside the summary grid.
    const SummaryWithChart top = addSummaryWithChart(splitter, 1, 1, 420);
    m_summary = top.summary;
    m_chart = top.chart;
    // The chart starts hidden.
    m_chart->hide();
    connect(m_summary->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ViaAnalysisForm::summaryTitleClicked);
    // Only the new row is taken from `currentCellChanged`; the other arguments are dropped.
    connect(m_summary, &QTableWidget::currentCellChanged, this,
            [this](int row) { summaryRowChanged(row); });

    // The drill-down model is parented to the dialog, which therefore owns it.
    m_drill = addDrillDownPanel(
        splitter,
        new ScreeningModel(m_logic.drillDown(), ViaAnalysisFormLogic::drillDownColumns(), this), 0);
    sizeScreeningColumns(m_drill.grid, ViaAnalysisFormLogic::drillDownColumns());
    layout->addWidget(m_summaryPanel, 1);

    // This is set once the bands exist, because it needs the print button. The member is public,
    // so it can be replaced.
    choosePrintLevel = [this] {
        return askPrintLevel(m_bands.print,
                             QStringLiteral("พิมพ์รายชื่อผู้รับบริการ ") + m_logic.drillDownTitle());
    };
    resize(1200, 760);
}

bool ViaAnalysisForm::run(const ViaReportRun& run) {
    m_figuresShown = false;
    // A report that cannot begin returns false before anything is shown.
    if (!m_logic.beginReport(run))
        return false;
    if (m_logic.isList()) {
        // A list opens synchronously; only its total count is read in the background afterwards.
        if (!m_logic.openList())
            return false;
        m_figuresShown = true;
        showReport();
        readInBackground(
            m_read, m_dm, m_logic.analysis().run(), &ViaAnalysisFormLogic::countOf,
            [this](qint64 n) {
                m_logic.takeCount(n);
                // The footer text is looked up by the field of the list's footer column.
                m_list->setFooterText(m_logic.footers().value(
                    ViaAnalysisFormLogic::listColumns()[ViaAnalysisFormLogic::listFooterColumn()]
                        .field));
            });
        return true;
    }
    m_bands.heading->setText(m_logic.heading());
    m_bands.criteria->setText(m_logic.criteriaLine());
    // The list is hidden while the summary is read. `showReport` sets the summary panel's
    // visibility once the figures arrive.
    m_list->setVisible(false);
    readSummary();
    return true;
}

bool ViaAnalysisForm::busy() const {
    return m_read->busy();
}

void ViaAnalysisForm::readSummary() {
    // When the figures arrive, the callback hands them to the logic, marks figures shown, and
    // shows the report.
    readInBackground(m_read, m_dm, m_logic.analysis().run(), &ViaAnalysisFormLogic::summaryOf,
                     [this](SummaryTable summary) {
                         m_logic.takeSummary(std::move(summary));
                         m_figuresShown = true;
                         showReport();
                     });
}

void ViaAnalysisForm::showReport() {
    m_bands.heading->setText(m_logic.heading());
    m_bands.criteria->setText(m_logic.criteriaLine());
    const bool list = m_logic.isList();
    m_list->setVisible(list);
    // Exactly one of the list and the summary panel is visible.
    m_summaryPanel->setVisible(!list);
    if (list) {
        m_listModel->reload();
        m_list->setFooterText(
            m_logic.footers().value(ViaAnalysisFormLogic::listColumns()[1].field));
        return;
    }
    showSummary();
}

void ViaAnalysisForm::showSummary() {
    const QVector<SummaryColumn> columns = m_logic.summaryColumns();
    fillSummaryTable(m_summary, columns, m_logic.summary(), m_logic.footers());
    m_summary->setColumnWidth(0, 320);
    m_summary->setColumnWidth(1, 130);
    // A third column is sized only when the summary has one.
    if (columns.size() > 2)
        m_summary->setColumnWidth(2, 100);
    showChart();
    // Every summary fill clears the drill-down, since the rows it belonged to have been redrawn.
    m_drill.clear();
}

void ViaAnalysisForm::showChart() {
    m_chart->setChart(m_logic.chart());
}

void ViaAnalysisForm::summaryTitleClicked(int column) {
    const QVector<SummaryColumn> columns = m_logic.summaryColumns();
    // Out-of-range clicks are ignored. A changed order is re-read in the background rather than
    // re-sorted on screen.
    if (column >= 0 && column < columns.size() && m_logic.orderSummaryBy(columns[column].field))
        readSummary();
}

void ViaAnalysisForm::summaryRowChanged(int row) {
    // An invalid row, or a row whose screenings cannot be shown, leaves the drill-down as it was.
    if (row < 0 || row >= m_logic.summary().rows.size() || !m_logic.showScreeningsOf(row))
        return;
    m_drill.show(m_logic.drillDownTitle(), m_logic.drillDown());
}

}  // namespace velmora
