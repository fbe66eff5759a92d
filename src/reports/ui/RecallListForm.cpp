/*
 * Builds the recall list dialog: one lazy grid over the logic's result, whose rows come from a
 * cursor opened in the background. run() fills the bands and starts that read. When the cursor
 * arrives, the logic takes it together with its statement and searches. Only a successful search
 * shows the list and sets m_listShown, which the read checks.
 */
#include "RecallListForm.h"

#include "AnalysisWindow.h"

#include "platform/WorkerCursor.h"
#include "platform/ui/BackgroundRead.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/LazyRowModel.h"
#include "records/DataModule.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

RecallListForm::RecallListForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_logic(dm, ui) {
    m_bands = beginAnalysisWindow(
        this, RecallListFormLogic::caption(), [this] { m_logic.print(); },
        [this] { m_logic.saveCsv(); });
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The predicate reports m_listShown, which is true only after a successful search.
    m_read = addFiguresRead(this, layout, ui, [this] { return m_listShown; });

    m_model = new LazyRowModel(m_logic.result(), RecallListFormLogic::columns(), this);
    m_list = new LazyRowGrid(m_model, RecallListFormLogic::footerColumn(), this);
    // Eight widths, given in column order from the left.
    sizeColumns(m_list, {50, 200, 130, 50, 330, 110, 110, 180});
    layout->addWidget(m_list, 1);
    resize(1200, 760);
}

bool RecallListForm::run(const RecallRun& run) {
    m_listShown = false;
    if (!m_logic.begin(run))
        return false;
    m_bands.heading->setText(m_logic.heading());
    m_bands.criteria->setText(m_logic.criteriaLine());
    // The statement is captured by value so that the cursor is paired with the exact statement it
    // was opened for.
    const SearchStatement statement = m_logic.list().women();
    m_read->startList(m_dm.db(), statement,
                      [this, statement](std::unique_ptr<WorkerCursor> cursor) {
                          m_logic.useCursor(statement, std::move(cursor));
                          // A failed search leaves m_listShown false and the grid not reloaded.
                          if (!m_logic.search())
                              return;
                          m_listShown = true;
                          showList();
                      });
    return true;
}

bool RecallListForm::busy() const {
    return m_read->busy();
}

void RecallListForm::showList() {
    m_model->reload();
    // The footer is cleared so that no earlier count stays on screen while the new one is counted.
    m_list->setFooterText(QString());
    // A long list shows its rows while its women are counted.
    m_logic.countLater(this, [this](qsizetype n) {
        m_list->setFooterText(QString::number(n) + QStringLiteral(" คน"));
    });
}

}  // namespace velmora
