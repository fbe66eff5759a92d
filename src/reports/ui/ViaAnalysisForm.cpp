#include "ViaAnalysisForm.h"

#include "AnalysisWindow.h"

#include "core/SearchResult.h"
#include "core/ui/LazyRowGrid.h"
#include "core/ui/LazyRowModel.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/ChartView.h"

namespace velmora {

namespace {

// The screening rows with a positive VIA result written in red.
class ScreeningModel : public LazyRowModel {
public:
    ScreeningModel(SearchResult& result, const QVector<SearchColumn>& columns, QObject* parent)
        : LazyRowModel(result, columns, parent), m_rows(result) {}

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ForegroundRole && index.isValid() && index.row() < rowCount() &&
            ViaAnalysisFormLogic::isPositive(m_rows.row(index.row())))
            return QBrush(Qt::red);
        return LazyRowModel::data(index, role);
    }

private:
    SearchResult& m_rows;
};

void sizeScreeningColumns(LazyRowGrid* grid, const QVector<SearchColumn>& columns) {
    static const QHash<QString, int> widths = {
        {QStringLiteral("TR_DATE"), 100},        {QStringLiteral("VIA_NO"), 110},
        {QStringLiteral("full_name"), 220},      {QStringLiteral("AGE"), 50},
        {QStringLiteral("changwat"), 120},       {QStringLiteral("via"), 80},
        {QStringLiteral("via_status_name"), 80}, {QStringLiteral("via_sum_name"), 280}};
    for (int c = 0; c < columns.size(); ++c)
        grid->view()->setColumnWidth(c, widths.value(columns[c].field, 120));
}

}  // namespace

ViaAnalysisForm::ViaAnalysisForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_logic(dm, ui) {
    setWindowTitle(ViaAnalysisFormLogic::caption());
    auto* layout = new QVBoxLayout(this);

    const AnalysisBands bands = addAnalysisBands(this, layout);
    m_heading = bands.heading;
    m_criteria = bands.criteria;
    m_print = bands.print;
    m_csv = bands.csv;
    connect(m_print, &QPushButton::clicked, this, &ViaAnalysisForm::printClicked);
    connect(m_csv, &QPushButton::clicked, this, [this] { m_logic.saveCsv(); });

    m_listModel = new ScreeningModel(m_logic.result(), ViaAnalysisFormLogic::listColumns(), this);
    m_list = new LazyRowGrid(m_listModel, ViaAnalysisFormLogic::listFooterColumn(), this);
    sizeScreeningColumns(m_list, ViaAnalysisFormLogic::listColumns());
    layout->addWidget(m_list, 1);
    connect(m_list, &LazyRowGrid::titleClicked, this, [this](int column) {
        if (m_logic.sortByField(ViaAnalysisFormLogic::listColumns()[column].field))
            showReport();
    });

    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_summaryPanel = splitter;
    auto* top = new QWidget(splitter);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_summary = newSummaryTable(top);
    connect(m_summary->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ViaAnalysisForm::summaryTitleClicked);
    connect(m_summary, &QTableWidget::currentCellChanged, this,
            [this](int row) { summaryRowChanged(row); });
    topLayout->addWidget(m_summary, 1);
    // The chart beside the summary grid.
    m_chart = new ChartView(top);
    m_chart->setMinimumWidth(420);
    m_chart->hide();
    topLayout->addWidget(m_chart, 1);

    auto* drillPanel = new QWidget(splitter);
    auto* drillLayout = new QVBoxLayout(drillPanel);
    drillLayout->setContentsMargins(0, 0, 0, 0);
    m_drillTitle = new QLabel(QStringLiteral("ดูรายละเอียด"), drillPanel);
    drillLayout->addWidget(m_drillTitle);
    m_drillModel =
        new ScreeningModel(m_logic.drillDown(), ViaAnalysisFormLogic::drillDownColumns(), this);
    m_drill = new LazyRowGrid(m_drillModel, 0, drillPanel);
    sizeScreeningColumns(m_drill, ViaAnalysisFormLogic::drillDownColumns());
    drillLayout->addWidget(m_drill, 1);
    layout->addWidget(m_summaryPanel, 1);

    choosePrintLevel = [this]() -> std::optional<bool> {
        QMenu menu(this);
        QAction* summary = menu.addAction(QStringLiteral("พิมพ์ตารางสรุป"));
        QAction* rows =
            menu.addAction(QStringLiteral("พิมพ์รายชื่อผู้รับบริการ ") + m_logic.drillDownTitle());
        QAction* chosen = menu.exec(m_print->mapToGlobal(QPoint(0, m_print->height())));
        if (chosen == summary)
            return false;
        if (chosen == rows)
            return true;
        return std::nullopt;
    };
    resize(1200, 760);
}

bool ViaAnalysisForm::run(const ViaReportRun& run) {
    if (!m_logic.runReport(run))
        return false;
    showReport();
    return true;
}

void ViaAnalysisForm::showReport() {
    m_heading->setText(m_logic.heading());
    m_criteria->setText(m_logic.criteriaLine());
    const bool list = m_logic.isList();
    m_list->setVisible(list);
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
    if (columns.size() > 2)
        m_summary->setColumnWidth(2, 100);
    showChart();
    m_drillTitle->setText(QStringLiteral("ดูรายละเอียด"));
    m_drillModel->reload();
    m_drill->setFooterText(QString());
}

void ViaAnalysisForm::showChart() {
    m_chart->setChart(m_logic.chart());
}

void ViaAnalysisForm::summaryTitleClicked(int column) {
    const QVector<SummaryColumn> columns = m_logic.summaryColumns();
    if (column >= 0 && column < columns.size() && m_logic.sortByField(columns[column].field))
        showSummary();
}

void ViaAnalysisForm::summaryRowChanged(int row) {
    if (row < 0 || row >= m_logic.summary().rows.size() || !m_logic.showScreeningsOf(row))
        return;
    m_drillTitle->setText(QStringLiteral("ดูรายละเอียด  ") + m_logic.drillDownTitle());
    m_drillModel->reload();
    const qsizetype n = m_logic.drillDown().fetched();
    m_drill->setFooterText(m_logic.drillDown().canFetchMore() ? QString() : QString::number(n));
}

void ViaAnalysisForm::printClicked() {
    bool drilled = false;
    if (!m_logic.isList() && m_logic.drilledRow() >= 0 && choosePrintLevel) {
        const std::optional<bool> level = choosePrintLevel();
        if (!level)
            return;
        drilled = *level;
    }
    m_logic.print(drilled);
}

}  // namespace velmora
