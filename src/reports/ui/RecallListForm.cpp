#include "RecallListForm.h"

#include "AnalysisWindow.h"

#include "core/ui/LazyRowGrid.h"
#include "core/ui/LazyRowModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

RecallListForm::RecallListForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_logic(dm, ui) {
    setWindowTitle(RecallListFormLogic::caption());
    auto* layout = new QVBoxLayout(this);
    const AnalysisBands bands = addAnalysisBands(this, layout);
    m_heading = bands.heading;
    m_criteria = bands.criteria;
    connect(bands.print, &QPushButton::clicked, this, [this] { m_logic.print(); });
    connect(bands.csv, &QPushButton::clicked, this, [this] { m_logic.saveCsv(); });

    m_model = new LazyRowModel(m_logic.result(), RecallListFormLogic::columns(), this);
    m_list = new LazyRowGrid(m_model, RecallListFormLogic::footerColumn(), this);
    const int widths[] = {50, 200, 130, 50, 330, 110, 110, 90};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_list->view()->setColumnWidth(c, widths[c]);
    layout->addWidget(m_list, 1);
    resize(1200, 760);
}

bool RecallListForm::run(const RecallRun& run) {
    if (!m_logic.run(run))
        return false;
    m_heading->setText(m_logic.heading());
    m_criteria->setText(m_logic.criteriaLine());
    m_model->reload();
    m_list->setFooterText(QString());
    // A long list shows its rows while its women are counted.
    m_logic.countLater(this, [this](qsizetype n) {
        m_list->setFooterText(QString::number(n) + QStringLiteral(" คน"));
    });
    return true;
}

}  // namespace velmora
