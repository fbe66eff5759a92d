/*
 * Builds the safety-net window and fills it. The constructor lays out the print/CSV bands, the two
 * action buttons, a lazy list with one frozen column and a chart that starts hidden. `run` turns
 * the arguments into criteria, begins the logic and starts a background read of the list. When the
 * cursor arrives, the logic searches it, and `showList` puts the heading, criteria, rows, footer
 * count and chart on screen. `m_figuresShown` stays false until a search succeeds, and the figures
 * read can ask for it through a lambda.
 */
#include "SafetyNetForm.h"

#include "AnalysisWindow.h"

#include "platform/WorkerCursor.h"
#include "platform/ui/BackgroundRead.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/LazyRowModel.h"
#include "records/DataModule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

SafetyNetForm::SafetyNetForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_logic(dm, ui) {
    // Print and CSV forward straight to the logic. The `static_cast` just below assumes the layout
    // this call installs on the dialog is a `QVBoxLayout`.
    m_bands = beginAnalysisWindow(
        this, SafetyNetFormLogic::caption(), [this] { m_logic.print(); },
        [this] { m_logic.saveCsv(); });
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The lambda lets the read ask whether figures are on screen yet. `run` resets the flag, and
    // only a successful search sets it.
    m_read = addFiguresRead(this, layout, ui, [this] { return m_figuresShown; });

    auto* actions = new QHBoxLayout;
    m_request = new QPushButton(QStringLiteral("ดูใบส่งตรวจ"), this);
    m_history = new QPushButton(QStringLiteral("ดูประวัติการตรวจ"), this);
    for (QPushButton* b : {m_request, m_history}) {
        // With auto-default off, pressing Enter in the dialog does not press whichever of these
        // buttons has focus.
        b->setAutoDefault(false);
        actions->addWidget(b);
    }
    actions->addStretch();
    layout->addLayout(actions);

    auto* body = new QHBoxLayout;
    m_model = new LazyRowModel(m_logic.result(), SafetyNetFormLogic::columns(), this);
    m_list = new LazyRowGrid(m_model, SafetyNetFormLogic::footerColumn(), this);
    // Pixel widths, taken in column order.
    sizeColumns(m_list, {190, 130, 45, 250, 100, 190, 250, 90, 100, 160, 90});
    m_list->setFrozenColumns(1);
    // Stretch 4 against the chart's 1 gives the list four fifths of the spare width.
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
    // Each run starts with no figures shown, so the read treats it as empty until its search
    // succeeds.
    m_figuresShown = false;
    const std::optional<SafetyNetCriteria> criteria = m_logic.criteriaOf(args);
    // With no criteria, nothing is begun and the caller gets false.
    if (!criteria)
        return false;
    m_logic.begin(*criteria);
    m_bands.heading->setText(SafetyNetFormLogic::heading());
    // The list is ordered by how long each woman has waited: its first rows come once all
    // are found, in the background.
    const SearchStatement statement = m_logic.list().list();
    // The statement is captured by value, so the callback hands `useCursor` the very statement the
    // read was started with.
    m_read->startList(m_dm.db(), statement,
                      [this, statement](std::unique_ptr<WorkerCursor> cursor) {
                          m_logic.useCursor(statement, std::move(cursor));
                          // A failed search leaves the flag false and the screen untouched.
                          if (!m_logic.search())
                              return;
                          m_figuresShown = true;
                          showList();
                      });
    return true;
}

bool SafetyNetForm::busy() const {
    return m_read->busy();
}

void SafetyNetForm::showList() {
    m_bands.heading->setText(SafetyNetFormLogic::heading());
    m_bands.criteria->setText(m_logic.criteriaLine());
    m_model->reload();
    m_list->setFooterText(QStringLiteral("รวม %1 คน").arg(m_logic.listCount()));
    // A first row is selected only when one exists.
    if (m_logic.listCount() > 0)
        m_list->setCurrentRow(0);
    m_chart->setChart(m_logic.chart());
    // Request and history act on the current row, so they are enabled only while at least one
    // woman is listed.
    const bool any = m_logic.listCount() > 0;
    m_request->setEnabled(any);
    m_history->setEnabled(any);
}

}  // namespace velmora
