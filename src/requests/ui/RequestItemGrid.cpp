/*
 * Shows one request item list from RequestFormLogic as a three-column grid and sends the user's
 * changes back to it. A click in the tick column toggles the item in the logic and redraws the
 * grid, and each note edit goes to the logic for its row. refresh rebuilds every row from the
 * logic and sets whether notes can be edited. While it runs, m_filling is raised so that the
 * cellChanged signals fired by its own setItem calls are not written back as notes.
 */
#include "RequestItemGrid.h"

#include "platform/ui/EditColor.h"
#include "requests/RequestFormLogic.h"

#include <QHeaderView>

namespace velmora {

RequestItemGrid::RequestItemGrid(RequestFormLogic& logic, RequestItems::List list,
                                 const QStringList& titles, QWidget* parent)
    : QTableWidget(0, 3, parent), m_logic(logic), m_list(list) {
    setObjectName(QStringLiteral("items_") + RequestItems::type(list));
    setHorizontalHeaderLabels(titles);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // One click ticks; the note opens for typing as soon as its cell is clicked.
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // Ticks change only while the logic is editing. refresh redraws every row afterwards, so
        // the checkbox shows the state toggleItem left in the logic.
        if (column == 0 && m_logic.editing()) {
            m_logic.toggleItem(m_list, row);
            refresh();
        }
    });
    connect(this, &QTableWidget::cellChanged, this, [this](int row, int column) {
        // refresh's setItem calls also emit cellChanged, so without the m_filling check a rebuild
        // would write every note back to the logic. Only column 2 holds a note.
        if (m_filling || column != 2)
            return;
        m_logic.setItemNote(m_list, row, item(row, column)->text());
    });
}

void RequestItemGrid::refresh() {
    m_filling = true;
    const RequestItems& items = m_logic.items();
    const bool editable = m_logic.editing();
    const qsizetype rows = items.size(m_list);
    setRowCount(int(rows));
    // An invalid QColor means no background is set, so outside editing the description column
    // keeps its default look.
    const QColor descColour = editable ? palette().color(QPalette::Button) : QColor();
    for (int r = 0; r < rows; ++r) {
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled);  // the click is handled above, once
        tick->setCheckState(items.ticked(m_list, r) ? Qt::Checked : Qt::Unchecked);
        setItem(r, 0, tick);
        auto* desc = new QTableWidgetItem(items.desc(m_list, r));
        desc->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (descColour.isValid())
            desc->setBackground(descColour);
        setItem(r, 1, desc);
        auto* note = new QTableWidgetItem(items.note(m_list, r));
        note->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(r, 2, note);
    }
    // With AllEditTriggers a note opens on its first click. The item flags still stop columns 0
    // and 1 from being edited.
    setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                             : QAbstractItemView::NoEditTriggers);
    setEditColor(this, editable);
    m_filling = false;
}

}  // namespace velmora
