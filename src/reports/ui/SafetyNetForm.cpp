#include "SafetyNetForm.h"

#include "AnalysisWindow.h"

#include "platform/ui/ChartView.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/LazyRowModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

SafetyNetForm::SafetyNetForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_logic(dm, ui) {
    m_bands = beginAnalysisWindow(
        this, SafetyNetFormLogic::caption(), [this] { m_logic.print(); },
        [this] { m_logic.saveCsv(); });
    auto* layout = static_cast<QVBoxLayout*>(this->layout());

    auto* actions = new QHBoxLayout;
    m_request = new QPushButton(QStringLiteral("ดูใบส่งตรวจ"), this);
    m_history = new QPushButton(QStringLiteral("ดูประวัติการตรวจ"), this);
    for (QPushButton* b : {m_request, m_history}) {
        b->setAutoDefault(false);
        actions->addWidget(b);
    }
    actions->addStretch();
    layout->addLayout(actions);

    auto* body = new QHBoxLayout;
    m_model = new LazyRowModel(m_logic.result(), SafetyNetFormLogic::columns(), this);
    m_list = new LazyRowGrid(m_model, SafetyNetFormLogic::footerColumn(), this);
    sizeColumns(m_list, {190, 130, 45, 250, 100, 190, 250, 90, 100, 160, 90});
    m_list->setFrozenColumns(1);
    body->addWidget(m_list, 4);
    m_chart = new ChartView(this);
    m_chart->setMinimumWidth(300);
    m_chart->hide();
    body->addWidget(m_chart, 1);
    layout->addLayout(body, 1);

    connect(m_list, &LazyRowGrid::rowChosen, this, [this](int row) { m_logic.showRequest(row); });
    connect(m_request, &QPushButton::clicked, this,
            [this] { m_logic.showRequest(m_list->currentRow()); });
    connect(m_history, &QPushButton::clicked, this,
            [this] { m_logic.showHistory(m_list->currentRow()); });
    resize(1320, 760);
}

bool SafetyNetForm::run(const screens::SafetyNetForm::Args& args) {
    const std::optional<SafetyNetCriteria> criteria = m_logic.criteriaOf(args);
    if (!criteria || !m_logic.run(*criteria))
        return false;
    showList();
    return true;
}

void SafetyNetForm::showList() {
    m_bands.heading->setText(SafetyNetFormLogic::heading());
    m_bands.criteria->setText(m_logic.criteriaLine());
    m_model->reload();
    m_list->setFooterText(QStringLiteral("รวม %1 คน").arg(m_logic.listCount()));
    if (m_logic.listCount() > 0)
        m_list->setCurrentRow(0);
    m_chart->setChart(m_logic.chart());
    const bool any = m_logic.listCount() > 0;
    m_request->setEnabled(any);
    m_history->setEnabled(any);
}

}  // namespace velmora
