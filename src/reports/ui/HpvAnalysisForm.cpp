/*
 * Shows an HPV DNA report in a dialog, either as a lazily loaded list of tests or as a summary
 * table with its chart and a drill-down grid of the tests behind the chosen summary row. run hands
 * the request to HpvAnalysisFormLogic, which holds the results, headings, footers and orders, and
 * the form only reads from it and redraws. A list appears at once, and its row count arrives later
 * from a background read for the footer. A summary is read wholly in the background before
 * showReport draws it, and reordering it reads it again.
 */
#include "HpvAnalysisForm.h"

#include "platform/SearchResult.h"
#include "platform/ui/BackgroundRead.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/LazyRowModel.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The test rows with a positive result written in red.
class TestModel : public LazyRowModel {
public:
    // Keeps its own reference to the same SearchResult the base model shows, so data() can judge
    // the whole row and not only the cell asked for.
    TestModel(SearchResult& result, const QVector<SearchColumn>& columns, QObject* parent)
        : LazyRowModel(result, columns, parent), m_rows(result) {}

    QVariant data(const QModelIndex& index, int role) const override {
        // Only the foreground role changes, and only for rows within rowCount(); every other role,
        // and any row HpvAnalysis::isPositive rejects, goes to the base model unchanged.
        if (role == Qt::ForegroundRole && index.isValid() && index.row() < rowCount() &&
            HpvAnalysis::isPositive(m_rows.row(index.row())))
            return QBrush(Qt::red);
        return LazyRowModel::data(index, role);
    }

private:
    // Not owned: it is m_logic.result() or m_logic.drillDown(), both reached through the form's
    // logic.
    SearchResult& m_rows;
};

// Both the list and the drill-down grid are built on listColumns, so one width table keyed by
// field name serves both.
void sizeTestColumns(LazyRowGrid* grid) {
    static const QHash<QString, int> widths = {
        {db::hpv_tran::COLLECT_DATE, 100},    {db::hpv_tran::TR_NO, 130},
        {QStringLiteral("full_name"), 200},   {db::hpv_tran::AGE, 50},
        {QStringLiteral("unit_name"), 150},   {QStringLiteral("method_name"), 130},
        {QStringLiteral("lab_name"), 150},    {db::hpv_tran::REPORT_DATE, 100},
        {QStringLiteral("result_name"), 220}, {QStringLiteral("step_name"), 220}};
    sizeColumns(grid, HpvAnalysisFormLogic::listColumns(), widths, 120);
}

}  // namespace

HpvAnalysisForm::HpvAnalysisForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_logic(dm, ui) {
    // The print choice is offered only when a summary, not a list, is on screen and one of its
    // rows has been drilled into.
    m_bands = beginAnalysisWindow(
        this, HpvAnalysisFormLogic::caption(),
        [this] {
            printChosenLevel(!m_logic.isList() && m_logic.drilledRow() >= 0, choosePrintLevel,
                             [this](bool drilled) { m_logic.print(drilled); });
        },
        [this] { m_logic.saveCsv(); });
    // Relies on beginAnalysisWindow having given the dialog a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The read sees m_figuresShown through this lambda, so it gets the flag's current value, not
    // its value at construction.
    m_read = addFiguresRead(this, layout, ui, [this] { return m_figuresShown; });

    m_listModel = new TestModel(m_logic.result(), HpvAnalysisFormLogic::listColumns(), this);
    m_list = new LazyRowGrid(m_listModel, HpvAnalysisFormLogic::listFooterColumn(), this);
    sizeTestColumns(m_list);
    layout->addWidget(m_list, 1);
    // The list is redrawn, and its model reloaded, only when sortByField returns true for the
    // column's field.
    connect(m_list, &LazyRowGrid::titleClicked, this, [this](int column) {
        if (m_logic.sortByField(HpvAnalysisFormLogic::listColumns()[column].field))
            showReport();
    });
    // The grid's row index is looked up in the list's result, and the test is opened by its TR_NO.
    connect(m_list, &LazyRowGrid::rowChosen, this,
            [this](int row) { m_logic.openTest(m_logic.row(row).text(db::hpv_tran::TR_NO)); });

    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_summaryPanel = splitter;
    const SummaryWithChart top = addSummaryWithChart(splitter, 1, 1, 420);
    m_summary = top.summary;
    m_chart = top.chart;
    connect(m_summary->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &HpvAnalysisForm::summaryTitleClicked);
    connect(m_summary, &QTableWidget::currentCellChanged, this,
            [this](int row) { summaryRowChanged(row); });

    // The drill-down also uses TestModel, so positive results are red there too, but its rows come
    // from m_logic.drillDown().
    m_drill = addDrillDownPanel(
        splitter, new TestModel(m_logic.drillDown(), HpvAnalysisFormLogic::listColumns(), this), 0);
    sizeTestColumns(m_drill.grid);
    // The row is looked up in the drill-down result, since the two grids number their rows
    // independently.
    connect(m_drill.grid, &LazyRowGrid::rowChosen, this, [this](int row) {
        m_logic.openTest(m_logic.drillDown().row(row).text(db::hpv_tran::TR_NO));
    });
    layout->addWidget(m_summaryPanel, 1);

    // Uses m_bands.print, so it is assigned after the bands exist; the print lambda reads it only
    // when clicked.
    choosePrintLevel = [this] {
        return askPrintLevel(m_bands.print,
                             QStringLiteral("พิมพ์รายชื่อผู้รับการตรวจ ") + m_logic.drillDownTitle());
    };
    resize(1200, 760);
}

bool HpvAnalysisForm::run(const HpvReportRun& run) {
    // Reset first, so a run that stops early leaves the figures counted as not shown.
    m_figuresShown = false;
    if (!m_logic.beginReport(run))
        return false;
    // A list needs no read before it appears: it opens and is shown, and only its row count is
    // read afterwards.
    if (m_logic.isList()) {
        if (!m_logic.openList())
            return false;
        m_figuresShown = true;
        showReport();
        readInBackground(
            m_read, m_dm, m_logic.analysis().run(), &HpvAnalysisFormLogic::countOf,
            [this](qint64 n) {
                // The count goes into the logic first; the footer text is then taken from
                // footers() for the field of the footer column.
                m_logic.takeCount(n);
                m_list->setFooterText(m_logic.footers().value(
                    HpvAnalysisFormLogic::listColumns()[HpvAnalysisFormLogic::listFooterColumn()]
                        .field));
            });
        return true;
    }
    // For a summary the heading and criteria go up at once and the list is hidden; showReport
    // fills the rest when the read returns.
    m_bands.heading->setText(m_logic.heading());
    m_bands.criteria->setText(m_logic.criteriaLine());
    m_list->setVisible(false);
    readSummary();
    return true;
}

bool HpvAnalysisForm::busy() const {
    return m_read->busy();
}

void HpvAnalysisForm::readSummary() {
    // Used by run and by reordering the summary; summaryOf runs on the report run in the
    // background, and only its result is handed to the logic and drawn.
    readInBackground(m_read, m_dm, m_logic.analysis().run(), &HpvAnalysisFormLogic::summaryOf,
                     [this](SummaryTable summary) {
                         m_logic.takeSummary(std::move(summary));
                         m_figuresShown = true;
                         showReport();
                     });
}

void HpvAnalysisForm::showReport() {
    m_bands.heading->setText(m_logic.heading());
    m_bands.criteria->setText(m_logic.criteriaLine());
    const bool list = m_logic.isList();
    m_list->setVisible(list);
    m_summaryPanel->setVisible(!list);
    if (list) {
        // Reloads so the grid shows the result as it now stands after a sort.
        m_listModel->reload();
        m_list->setFooterText(m_logic.footers().value(
            HpvAnalysisFormLogic::listColumns()[HpvAnalysisFormLogic::listFooterColumn()].field));
        return;
    }
    showSummary();
}

void HpvAnalysisForm::showSummary() {
    // Fixes the widths of the first three columns after filling, draws the chart and clears the
    // drill-down, whose tests belonged to a row of the earlier summary.
    fillSummaryTable(m_summary, m_logic.summaryColumns(), m_logic.summary(), m_logic.footers());
    m_summary->setColumnWidth(0, 320);
    m_summary->setColumnWidth(1, 170);
    m_summary->setColumnWidth(2, 100);
    m_chart->setChart(m_logic.chart());
    m_drill.clear();
}

void HpvAnalysisForm::summaryTitleClicked(int column) {
    const QVector<SummaryColumn> columns = m_logic.summaryColumns();
    // Out-of-range columns are ignored; when orderSummaryBy returns true for the column's field,
    // the summary is read again in the background.
    if (column >= 0 && column < columns.size() && m_logic.orderSummaryBy(columns[column].field))
        readSummary();
}

void HpvAnalysisForm::summaryRowChanged(int row) {
    // Rejects -1, which comes when the table has no current cell, and rows past the summary; the
    // drill-down shows only after showTestsOf succeeds.
    if (row < 0 || row >= m_logic.summary().rows.size() || !m_logic.showTestsOf(row))
        return;
    m_drill.show(m_logic.drillDownTitle(), m_logic.drillDown());
}

}  // namespace velmora
