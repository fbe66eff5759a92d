#include "PapAnalysisForm.h"

#include "core/ui/lazyrowmodel.h"
#include "core/ui/lazyrowmodelgrid.h"
#include "core/ui/screenregistry.h"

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

QString cellText(const QVariant& v, SummaryColumn::Format format) {
    if (v.isNull() || !v.isValid())
        return {};
    switch (format) {
        case SummaryColumn::Format::Count:
            return QLocale(QLocale::English).toString(v.toLongLong());
        case SummaryColumn::Format::Percent:
            return QLocale(QLocale::English).toString(v.toDouble(), 'f', 2);
        case SummaryColumn::Format::Text:
            break;
    }
    return v.toString();
}

// Request columns wide enough for their usual texts.
void sizeRequestColumns(LazyRowGrid* grid, const QVector<SearchColumn>& columns) {
    static const QHash<QString, int> widths = {{QStringLiteral("full_pap"), 150},
                                               {QStringLiteral("PAP_NO"), 80},
                                               {QStringLiteral("HN_NO"), 80},
                                               {QStringLiteral("full_name"), 200},
                                               {QStringLiteral("AGE"), 50},
                                               {QStringLiteral("reason"), 160},
                                               {QStringLiteral("adequacy_name"), 200},
                                               {QStringLiteral("adeq_result"), 280},
                                               {QStringLiteral("result"), 240},
                                               {QStringLiteral("full_addr"), 260},
                                               {QStringLiteral("changwat"), 120}};
    for (int c = 0; c < columns.size(); ++c)
        grid->view()->setColumnWidth(c, widths.value(columns[c].field, 120));
}

}  // namespace

PapAnalysisForm::PapAnalysisForm(Tdm& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_logic(dm, ui) {
    setWindowTitle(PapAnalysisFormLogic::caption());
    auto* layout = new QVBoxLayout(this);

    auto* band = new QWidget(this);
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    auto* bandLayout = new QHBoxLayout(band);
    m_heading = new QLabel(band);
    m_heading->setWordWrap(true);
    QFont big = m_heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    m_heading->setFont(big);
    bandLayout->addWidget(m_heading, 1);
    m_print = new QPushButton(QStringLiteral("พิมพ์ทางเครื่องพิมพ์"), band);
    auto* close = new QPushButton(QStringLiteral("กลับหน้าจอหลัก"), band);
    m_print->setAutoDefault(false);
    close->setAutoDefault(false);
    bandLayout->addWidget(m_print);
    bandLayout->addWidget(close);
    layout->addWidget(band);
    // The printed layouts come with the report selector; until then the button waits for them.
    ScreenRegistry::enableFor(m_print, QStringLiteral("PrintPapReport"));
    connect(m_print, &QPushButton::clicked, this,
            [this] { m_logic.print(m_drill->isVisible() && m_logic.drilledRow() >= 0); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* criteriaRow = new QHBoxLayout;
    criteriaRow->addWidget(new QLabel(QStringLiteral("เ งื่ อ น ไ ข ข้ อ มู ล"), this));
    m_criteria = new QLabel(this);
    m_criteria->setWordWrap(true);
    criteriaRow->addWidget(m_criteria, 1);
    layout->addLayout(criteriaRow);

    m_listModel = new LazyRowModel(m_logic.result(), PapAnalysisFormLogic::requestColumns(), this);
    m_list = new LazyRowGrid(m_listModel, 1, this);
    sizeRequestColumns(m_list, PapAnalysisFormLogic::requestColumns());
    layout->addWidget(m_list, 1);
    connect(m_list, &LazyRowGrid::titleClicked, this, [this](int column) {
        if (m_logic.sortByField(PapAnalysisFormLogic::requestColumns()[column].field))
            showReport();
    });

    m_summaryPanel = new QSplitter(Qt::Vertical, this);
    auto* splitter = static_cast<QSplitter*>(m_summaryPanel);
    m_summary = new QTableWidget(splitter);
    m_summary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_summary->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_summary->setSelectionMode(QAbstractItemView::SingleSelection);
    m_summary->horizontalHeader()->setStretchLastSection(true);
    connect(m_summary->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PapAnalysisForm::summaryTitleClicked);
    connect(m_summary, &QTableWidget::currentCellChanged, this,
            [this](int row) { summaryRowChanged(row); });
    auto* drillPanel = new QWidget(splitter);
    auto* drillLayout = new QVBoxLayout(drillPanel);
    drillLayout->setContentsMargins(0, 0, 0, 0);
    m_drillTitle = new QLabel(QStringLiteral("ดูรายละเอียด"), drillPanel);
    drillLayout->addWidget(m_drillTitle);
    m_drillModel =
        new LazyRowModel(m_logic.drillDown(), PapAnalysisFormLogic::drillDownColumns(), this);
    m_drill = new LazyRowGrid(m_drillModel, 1, drillPanel);
    sizeRequestColumns(m_drill, PapAnalysisFormLogic::drillDownColumns());
    drillLayout->addWidget(m_drill, 1);
    layout->addWidget(m_summaryPanel, 1);

    // "แสดงข้อมูลพื้นฐาน/ผลทางเซลล์วิทยา" on a request of either list.
    for (auto [grid, result] :
         {std::pair{m_list, &m_logic.result()}, std::pair{m_drill, &m_logic.drillDown()}}) {
        grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid->view(), &QWidget::customContextMenuRequested, this,
                [this, grid = grid, result = result](const QPoint& at) {
                    openRequest(grid, *result, at);
                });
    }
    resize(1200, 760);
}

bool PapAnalysisForm::run(const PapReportRun& run) {
    if (!m_logic.pap_list1_run(run))
        return false;
    showReport();
    return true;
}

void PapAnalysisForm::showReport() {
    m_heading->setText(m_logic.heading());
    m_criteria->setText(m_logic.criteriaLine());
    const bool list = m_logic.isList();
    m_list->setVisible(list);
    m_summaryPanel->setVisible(!list);
    if (list) {
        m_listModel->reload();
        m_list->setFooterText(m_logic.footers().value(QStringLiteral("PAP_NO")));
        return;
    }
    showSummary();
}

void PapAnalysisForm::showSummary() {
    const QVector<SummaryColumn> columns = m_logic.summaryColumns();
    const SummaryTable& t = m_logic.summary();
    const QHash<QString, QString> footers = m_logic.footers();
    const bool footerRow = !footers.isEmpty();
    QSignalBlocker quiet(m_summary);
    m_summary->clear();
    m_summary->setColumnCount(int(columns.size()));
    m_summary->setRowCount(int(t.rows.size()) + (footerRow ? 1 : 0));
    QStringList titles;
    for (const SummaryColumn& c : columns)
        titles << c.title;
    m_summary->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < t.rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            auto* item = new QTableWidgetItem(
                cellText(t.rows[r].value(columns[c].field), columns[c].format));
            if (columns[c].format != SummaryColumn::Format::Text)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_summary->setItem(r, c, item);
        }
    if (footerRow) {
        const int r = int(t.rows.size());
        m_summary->setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
        for (int c = 0; c < columns.size(); ++c) {
            auto* item = new QTableWidgetItem(footers.value(columns[c].field));
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setFlags(Qt::ItemIsEnabled);
            if (columns[c].format != SummaryColumn::Format::Text)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_summary->setItem(r, c, item);
        }
    }
    m_summary->setColumnWidth(0, 320);
    const bool drill = m_logic.analysis().run().reportName != QLatin1String("pap_spec");
    m_drill->parentWidget()->setVisible(drill);
    m_drillModel->reload();
    m_drill->setFooterText(QString());
}

void PapAnalysisForm::summaryTitleClicked(int column) {
    const QVector<SummaryColumn> columns = m_logic.summaryColumns();
    if (column >= 0 && column < columns.size() && m_logic.sortByField(columns[column].field))
        showSummary();
}

void PapAnalysisForm::summaryRowChanged(int row) {
    if (row < 0 || row >= m_logic.summary().rows.size() || !m_logic.showRequestsOf(row))
        return;
    m_drillModel->reload();
    const qsizetype n = m_logic.drillDown().fetched();
    m_drill->setFooterText(m_logic.drillDown().canFetchMore() ? QString() : QString::number(n));
}

void PapAnalysisForm::openRequest(LazyRowGrid* grid, SearchResult& result, const QPoint& at) {
    const QModelIndex index = grid->view()->indexAt(at);
    if (!index.isValid())
        return;
    QMenu menu(this);
    QAction* show = menu.addAction(QStringLiteral("แสดงข้อมูลพื้นฐาน/ผลทางเซลล์วิทยา"));
    if (menu.exec(grid->view()->viewport()->mapToGlobal(at)) == show)
        m_logic.showRequest(result.row(index.row()).text(QStringLiteral("TR_NO")));
}

}  // namespace velmora
