#include "ProgrammeIndicatorsForm.h"

#include "AnalysisWindow.h"

#include "core/ui/ChartView.h"
#include "core/ui/LazyRowGrid.h"
#include "core/ui/LazyRowModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

ProgrammeIndicatorsForm::ProgrammeIndicatorsForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_logic(dm, ui) {
    setWindowTitle(ProgrammeIndicatorsFormLogic::caption());
    auto* layout = new QVBoxLayout(this);
    const AnalysisBands bands = addAnalysisBands(this, layout);
    m_heading = bands.heading;
    m_criteria = bands.criteria;
    m_print = bands.print;
    connect(bands.csv, &QPushButton::clicked, this, [this] { m_logic.saveCsv(); });
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (m_logic.drilledRow() < 0) {
            m_logic.print(false);
            return;
        }
        QMenu menu(this);
        QAction* summary = menu.addAction(QStringLiteral("พิมพ์ตารางสรุป"));
        QAction* members = menu.addAction(QStringLiteral("พิมพ์รายชื่อ ") + m_logic.drillDownTitle());
        QAction* chosen = menu.exec(m_print->mapToGlobal(QPoint(0, m_print->height())));
        if (chosen)
            m_logic.print(chosen == members);
        Q_UNUSED(summary);
    });

    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* top = new QWidget(splitter);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_summary = newSummaryTable(top);
    topLayout->addWidget(m_summary, 5);
    m_chart = new ChartView(top);
    m_chart->setMinimumWidth(340);
    topLayout->addWidget(m_chart, 2);

    auto* bottom = new QWidget(splitter);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    auto* choice = new QHBoxLayout;
    m_drillTitle = new QLabel(QStringLiteral("ดูรายละเอียด"), bottom);
    m_numerator = new QRadioButton(QStringLiteral("ตัวตั้ง"), bottom);
    m_denominator = new QRadioButton(QStringLiteral("ตัวหาร"), bottom);
    m_numerator->setChecked(true);
    choice->addWidget(m_drillTitle, 1);
    choice->addWidget(m_numerator);
    choice->addWidget(m_denominator);
    bottomLayout->addLayout(choice);
    m_womenModel =
        new LazyRowModel(m_logic.drillDown(), ProgrammeIndicatorsFormLogic::womenColumns(), this);
    m_women = new LazyRowGrid(m_womenModel, 0, bottom);
    m_requestModel =
        new LazyRowModel(m_logic.drillDown(), ProgrammeIndicatorsFormLogic::requestColumns(), this);
    m_requests = new LazyRowGrid(m_requestModel, 0, bottom);
    m_women->view()->setColumnWidth(0, 200);
    m_women->view()->setColumnWidth(1, 130);
    m_women->view()->setColumnWidth(3, 330);
    m_requests->view()->setColumnWidth(0, 130);
    m_requests->view()->setColumnWidth(3, 200);
    m_requests->view()->setColumnWidth(4, 130);
    m_requests->view()->setColumnWidth(5, 260);
    m_requests->hide();
    bottomLayout->addWidget(m_women, 1);
    bottomLayout->addWidget(m_requests, 1);
    layout->addWidget(splitter, 1);

    connect(m_summary, &QTableWidget::currentCellChanged, this, [this] { showMembers(); });
    connect(m_numerator, &QRadioButton::toggled, this, [this] { showMembers(); });
    resize(1200, 760);
}

bool ProgrammeIndicatorsForm::run(const IndicatorRun& run) {
    if (!m_logic.run(run))
        return false;
    m_heading->setText(m_logic.heading());
    m_criteria->setText(m_logic.criteriaLine());
    // The value column tells days from percentages, so its cells are the logic's texts.
    const QVector<SummaryColumn> columns = ProgrammeIndicatorsFormLogic::summaryColumns();
    fillSummaryTable(m_summary, columns, m_logic.summary(), {});
    for (int r = 0; r < m_logic.summary().rows.size(); ++r)
        if (QTableWidgetItem* item = m_summary->item(r, 3))
            item->setText(
                ProgrammeIndicatorsFormLogic::cellText(m_logic.summary().rows[r], columns[3]));
    m_summary->setColumnWidth(0, 390);
    for (int c = 1; c <= 3; ++c)
        m_summary->setColumnWidth(c, 80);
    m_summary->setColumnWidth(4, 120);
    m_chart->setChart(m_logic.chart());
    return true;
}

void ProgrammeIndicatorsForm::showMembers() {
    const int row = m_summary->currentRow();
    if (row < 0 || !m_logic.showMembersOf(row, m_numerator->isChecked()))
        return;
    m_drillTitle->setText(QStringLiteral("ดูรายละเอียด  ") + m_logic.drillDownTitle());
    const bool women = m_logic.drilledWomen();
    m_women->setVisible(women);
    m_requests->setVisible(!women);
    LazyRowGrid* grid = women ? m_women : m_requests;
    (women ? m_womenModel : m_requestModel)->reload();
    grid->setFooterText(m_logic.drillDown().canFetchMore()
                            ? QString()
                            : QString::number(m_logic.drillDown().fetched()));
}

}  // namespace velmora
