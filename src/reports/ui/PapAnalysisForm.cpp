/*
 * Shows a Pap report either as a list of requests or as a summary with its chart, an optional
 * breakdown of the current row and a drill-down of requests. The list grid is built when first
 * needed and rebuilt only when the report's column fields change, since list reports differ in
 * columns, footer and row height. Two background reads run apart: m_read for the report as a whole
 * (the summary, or the counts of the request list) and m_rowRead for one summary row's requests or
 * breakdown, and readSummary stops m_rowRead before reading a new summary. Data, orders and print
 * levels are held by PapAnalysisFormLogic, and a context menu on a request row asks it to show
 * that request.
 */
#include "PapAnalysisForm.h"

#include "AnalysisWindow.h"

#include "platform/WorkerCursor.h"
#include "platform/ui/BackgroundRead.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/LazyRowModel.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Request columns wide enough for their usual texts.
void sizeRequestColumns(LazyRowGrid* grid, const QVector<SearchColumn>& columns) {
    // Takes the columns as a parameter because the list grid's columns change with the report,
    // while the drill-down always uses drillDownColumns.
    static const QHash<QString, int> widths = {{QStringLiteral("full_pap"), 150},
                                               {db::pap_tran::PAP_NO, 80},
                                               {db::pap_tran::HN_NO, 80},
                                               {QStringLiteral("full_name"), 200},
                                               {db::pap_tran::AGE, 50},
                                               {QStringLiteral("reason"), 160},
                                               {QStringLiteral("adequacy_name"), 200},
                                               {QStringLiteral("adeq_result"), 280},
                                               {QStringLiteral("result"), 240},
                                               {QStringLiteral("full_addr"), 260},
                                               {QStringLiteral("changwat"), 120},
                                               {QStringLiteral("id_text"), 130},
                                               {db::refer_tran::TR_DATE, 100},  // treatments too
                                               {db::refer_tran::REFER_TO_HOS_NAME, 240},
                                               {db::refer_tran::REASON_NAME, 240},
                                               {QStringLiteral("place"), 200},
                                               {QStringLiteral("treat"), 200},
                                               {QStringLiteral("sum_note"), 330}};
    sizeColumns(grid, columns, widths, 120);
}

}  // namespace

PapAnalysisForm::PapAnalysisForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_dm(dm), m_logic(dm, ui) {
    // The print button goes to this form's own printChosenLevel, which builds a menu from the
    // logic's print levels.
    m_bands = beginAnalysisWindow(
        this, PapAnalysisFormLogic::caption(), [this] { printChosenLevel(); },
        [this] { m_logic.saveCsv(); });
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Two reads with the same flag: m_read for the report's figures and m_rowRead for one summary
    // row, so a row read can run or be stopped without touching the report read.
    m_read = addFiguresRead(this, layout, ui, [this] { return m_figuresShown; });
    m_rowRead = addFiguresRead(this, layout, ui, [this] { return m_figuresShown; });

    m_summaryPanel = new QSplitter(Qt::Vertical, this);
    // m_summaryPanel is kept as a plain QWidget; the cast only gives back the QSplitter created
    // just above.
    auto* splitter = static_cast<QSplitter*>(m_summaryPanel);
    // The summary with its chart beside it.
    auto* top = new QSplitter(Qt::Horizontal, splitter);
    // The table and chart share a horizontal splitter, starting at 720 and 480 pixels wide and
    // stretching 3 to 2 as the window resizes.
    m_summary = newSummaryTable(top);
    m_chart = new ChartView(top);
    m_chart->setMinimumWidth(380);
    top->setStretchFactor(0, 3);
    top->setStretchFactor(1, 2);
    top->setSizes({720, 480});
    connect(m_summary->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PapAnalysisForm::summaryTitleClicked);
    connect(m_summary, &QTableWidget::currentCellChanged, this,
            [this](int row) { summaryRowChanged(row); });
    // Reports 6 and 7: the breakdown of the current row, whose rows open their requests.
    m_breakdown = newSummaryTable(splitter);
    // Its current row goes to breakdownRowChanged, which is also reached when summaryRowChanged
    // makes the first item current.
    connect(m_breakdown, &QTableWidget::currentCellChanged, this,
            [this](int row) { breakdownRowChanged(row); });
    m_drill = addDrillDownPanel(
        splitter,
        new LazyRowModel(m_logic.drillDown(), PapAnalysisFormLogic::drillDownColumns(), this), 1);
    sizeRequestColumns(m_drill.grid, PapAnalysisFormLogic::drillDownColumns());
    layout->addWidget(m_summaryPanel, 1);

    // "แสดงข้อมูลพื้นฐาน/ผลทางเซลล์วิทยา" on a request of the drill-down (and of the list).
    m_drill.grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point is used as a viewport position both for indexAt and for placing the menu.
    connect(m_drill.grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { openRequest(m_drill.grid, m_logic.drillDown(), at); });
    resize(1200, 760);
}

void PapAnalysisForm::makeListGrid() {
    // The fields are compared in order with those the current grid was built on.
    const QVector<SearchColumn>& columns = m_logic.listColumns();
    // An existing grid is kept when it has the same fields in the same order; differences in
    // titles or other column data cause no rebuild.
    if (m_list && m_listColumns.size() == columns.size() &&
        std::equal(columns.cbegin(), columns.cend(), m_listColumns.cbegin(),
                   [](const SearchColumn& a, const SearchColumn& b) { return a.field == b.field; }))
        return;
    // The old grid goes before the model it shows; both are null on the first call, which delete
    // allows.
    delete m_list;
    delete m_listModel;
    m_listColumns = columns;
    // The footer goes under the last column whose field matches listFooter().first, or under
    // column 0 when none does.
    const QString footerField = m_logic.listFooter().first;
    int footerColumn = 0;
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field == footerField)
            footerColumn = c;
    m_listModel = new LazyRowModel(m_logic.result(), columns, this);
    m_list = new LazyRowGrid(m_listModel, footerColumn, this);
    sizeRequestColumns(m_list, columns);
    // The treatments show their methods and results on rows three lines tall.
    if (m_logic.analysis().run().reportName == QLatin1String("pap_fu")) {
        m_list->view()->setWordWrap(true);
        m_list->view()->verticalHeader()->setDefaultSectionSize(
            3 * m_list->view()->fontMetrics().lineSpacing() + 6);
    }
    // The new grid takes the same fixed place in the dialog's layout, with stretch 1, each time it
    // is rebuilt.
    static_cast<QVBoxLayout*>(layout())->insertWidget(4, m_list, 1);
    // The connection dies with the grid, so each rebuilt grid gets its own; the column is checked
    // against m_listColumns, which matches this grid.
    connect(m_list, &LazyRowGrid::titleClicked, this, [this](int column) {
        if (column >= 0 && column < m_listColumns.size() &&
            m_logic.sortByField(m_listColumns[column].field))
            showReport();
    });
    // Requests open from the request list only.
    if (m_logic.analysis().run().reportName == QLatin1String("pap_list1")) {
        m_list->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_list->view(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { openRequest(m_list, m_logic.result(), at); });
    }
}

bool PapAnalysisForm::run(const PapReportRun& run) {
    // Reset first, so a refused run or a read that ends early leaves the figures counted as not
    // shown.
    m_figuresShown = false;
    if (!m_logic.beginReport(run))
        return false;
    // A list appears at once and only its counts are read afterwards; a summary shows its heading
    // and criteria first and the rest when readSummary returns.
    if (m_logic.isList()) {
        if (!m_logic.openList())
            return false;
        m_figuresShown = true;
        showReport();
        readCounts();
        return true;
    }
    m_bands.heading->setText(m_logic.heading());
    m_bands.criteria->setText(m_logic.criteriaLine());
    readSummary();
    return true;
}

void PapAnalysisForm::readCounts() {
    // Only the request list has counts to read; every other list keeps the footer listFooter()
    // gives it.
    if (m_logic.analysis().run().reportName != QLatin1String("pap_list1"))
        return;
    readInBackground(m_read, m_dm, m_logic.analysis().run(), &PapAnalysisFormLogic::countsOf,
                     [this](PapAnalysis::RequestCounts counts) {
                         m_logic.takeCounts(counts);
                         // The counts arrive later, and the footer is set only on a grid that
                         // exists.
                         if (m_list)
                             m_list->setFooterText(m_logic.listFooter().second);
                     });
}

bool PapAnalysisForm::busy() const {
    // True while either the report read or a row read is running.
    return m_read->busy() || m_rowRead->busy();
}

void PapAnalysisForm::readSummary() {
    // Stops any row read first, since its row index belongs to the summary being replaced.
    m_rowRead->stop();
    readInBackground(m_read, m_dm, m_logic.analysis().run(), &PapAnalysisFormLogic::summaryOf,
                     [this](SummaryTable summary) {
                         m_logic.takeSummary(std::move(summary));
                         m_figuresShown = true;
                         showReport();
                     });
}

// Draws from what the logic holds: heading and criteria, then either the list, built or reused by
// makeListGrid, or the summary panel.
void PapAnalysisForm::showReport() {
    m_bands.heading->setText(m_logic.heading());
    m_bands.criteria->setText(m_logic.criteriaLine());
    const bool list = m_logic.isList();
    m_summaryPanel->setVisible(!list);
    if (list) {
        makeListGrid();
        m_list->setVisible(true);
        m_listModel->reload();
        m_list->setFooterText(m_logic.listFooter().second);
        return;
    }
    if (m_list)
        m_list->setVisible(false);
    showSummary();
}

void PapAnalysisForm::showSummary() {
    // Both tables are filled every time; the breakdown table is hidden when the report has none,
    // and the drill-down panel is hidden only for pap_spec.
    fillSummaryTable(m_summary, m_logic.summaryColumns(), m_logic.summary(), m_logic.footers());
    m_chart->setChart(m_logic.chart());
    m_breakdown->setVisible(m_logic.hasBreakdown());
    fillSummaryTable(m_breakdown, m_logic.breakdownColumns(), m_logic.breakdown(),
                     m_logic.breakdownFooters());
    const bool drill = m_logic.analysis().run().reportName != QLatin1String("pap_spec");
    m_drill.panel->setVisible(drill);
    // Making row 0 current below reaches summaryRowChanged through currentCellChanged, which
    // starts reading that row; an empty summary makes no row current.
    showDrillDown();
    // As a report opens or is ordered again its first row is the current one, with the level
    // below it.
    if (drill && !m_logic.summary().rows.isEmpty())
        m_summary->setCurrentCell(0, 0);
}

void PapAnalysisForm::summaryTitleClicked(int column) {
    const QVector<SummaryColumn> columns = m_logic.summaryColumns();
    // When orderSummaryBy returns true for the column's field, the new order is applied by reading
    // the summary again in the background.
    if (column >= 0 && column < columns.size() && m_logic.orderSummaryBy(columns[column].field))
        readSummary();
}

void PapAnalysisForm::summaryRowChanged(int row) {
    // Ignores -1 from a table with no current cell, and rows past the summary.
    if (row < 0 || row >= m_logic.summary().rows.size())
        return;
    // Without a breakdown the row's requests are read as a list; when requestsStatementOf gives no
    // statement, or enterRow refuses the row, nothing changes.
    if (!m_logic.hasBreakdown()) {
        const std::optional<SearchStatement> requests = m_logic.requestsStatementOf(row);
        if (!requests || !m_logic.enterRow(row))
            return;
        showDrillDown();  // the rows of the row before are gone
        // The row is captured so showRequestsOf is told which row the cursor belongs to; the
        // drill-down is redrawn only when it returns true.
        m_rowRead->startList(m_dm.db(), *requests,
                             [this, row](std::unique_ptr<WorkerCursor> cursor) {
                                 if (m_logic.showRequestsOf(row, std::move(cursor)))
                                     showDrillDown();
                             });
        return;
    }
    if (!m_logic.enterRow(row))
        return;
    // The breakdown of reports 6 and 7 reads every result of the row.
    fillSummaryTable(m_breakdown, m_logic.breakdownColumns(), {}, {});
    showDrillDown();
    // The summary row is copied into the read function, so the read keeps the row it started with
    // even if the summary changes while it runs.
    readInBackground(
        m_rowRead, m_dm, m_logic.analysis().run(),
        [of = m_logic.summary().rows[row]](DataModule& dm, const PapReportRun& run) {
            return PapAnalysisFormLogic::breakdownOf(dm, run, of);
        },
        [this](SummaryTable breakdown) {
            m_logic.takeBreakdown(std::move(breakdown));
            fillSummaryTable(m_breakdown, m_logic.breakdownColumns(), m_logic.breakdown(),
                             m_logic.breakdownFooters());
            // Making the first breakdown item current fills the drill-down with its requests
            // through breakdownRowChanged; an empty breakdown leaves the drill-down as it is.
            if (!m_logic.breakdown().rows.isEmpty())
                m_breakdown->setCurrentCell(0, 0);
        });
}

void PapAnalysisForm::breakdownRowChanged(int row) {
    // The logic decides whether the row gives requests to show; only then is the drill-down
    // redrawn.
    if (m_logic.showRequestsOfItem(row))
        showDrillDown();
}

void PapAnalysisForm::showDrillDown() {
    // Every drill-down redraw goes through here, with the panel's model and grid and the logic's
    // drill-down result.
    showDrillDownRows(m_drill.model, m_drill.grid, m_logic.drillDown());
}

void PapAnalysisForm::printChosenLevel() {
    // With a single level the report level is printed at once, with no menu.
    const QVector<PrintLevel> levels = m_logic.printLevels();
    if (levels.size() == 1) {
        m_logic.print(PrintLevel::Report);
        return;
    }
    QMenu menu(this);
    for (const PrintLevel level : levels) {
        // Each level gets one menu action with its Thai caption, and the level itself is kept in
        // the action's data as an int.
        const QString text = level == PrintLevel::Report ? QStringLiteral("พิมพ์รายงาน")
                             : level == PrintLevel::Breakdown
                                 ? QStringLiteral("พิมพ์รายละเอียดของแถวที่เลือก")
                                 : QStringLiteral("พิมพ์รายชื่อผู้รับบริการของแถวที่เลือก");
        menu.addAction(text)->setData(int(level));
    }
    // The menu opens at the print button's lower-left corner; a dismissed menu returns null and
    // nothing is printed.
    if (QAction* chosen = menu.exec(m_bands.print->mapToGlobal(QPoint(0, m_bands.print->height()))))
        m_logic.print(PrintLevel(chosen->data().toInt()));
}

void PapAnalysisForm::openRequest(LazyRowGrid* grid, SearchResult& result, const QPoint& at) {
    // Only a click on a row opens the menu; empty space in the view gives an invalid index and
    // nothing happens.
    const QModelIndex index = grid->view()->indexAt(at);
    if (!index.isValid())
        return;
    QMenu menu(this);
    QAction* show = menu.addAction(QStringLiteral("แสดงข้อมูลพื้นฐาน/ผลทางเซลล์วิทยา"));
    // The chosen action is compared with the one added, and the request is found by the TR_NO of
    // the clicked row in the result that grid shows.
    if (menu.exec(grid->view()->viewport()->mapToGlobal(at)) == show)
        m_logic.showRequest(result.row(index.row()).text(db::pap_tran::TR_NO));
}

}  // namespace velmora
