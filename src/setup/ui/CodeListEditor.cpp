/*
 * Edits a one-column list through CodeListEditorLogic, with a top bar for F1 add, F2 edit, F3
 * delete and F10 close, the grid, a bar for F4 save and F5 cancel, and one edit box. Each command
 * asks the logic whether it may run, calls it, then redraws either the grid or only the enabled
 * states. F-keys and clicks take the same path through ListCommandBar.
 */
#include "CodeListEditor.h"

#include "ListCommandBar.h"
#include "platform/ui/EnterMovesFocus.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

CodeListEditor::CodeListEditor(DataModule& dm, Interaction& ui, const CodeListArgs& args,
                               QWidget* parent)
    : QDialog(parent), m_logic(dm, ui, args) {
    setWindowTitle(m_logic.caption());
    resize(560, 520);
    m_commands = new ListCommandBar;
    m_commands->add(
        Qt::Key_F1, QStringLiteral("F1:เพิ่มข้อมูล"),
        [this] {
            // Add and edit only change the editing state, so the grid is left alone and the edit
            // box takes the focus.
            m_logic.add();
            refreshState();
            m_edit->setFocus();
        },
        [this] { return m_logic.canAdd(); });
    m_commands->add(
        Qt::Key_F2, QStringLiteral("F2:แก้ไขข้อมูล"),
        [this] {
            m_logic.edit();
            refreshState();
            m_edit->setFocus();
        },
        [this] { return m_logic.canEdit(); });
    m_commands->add(
        Qt::Key_F3, QStringLiteral("F3:ลบข้อมูล"),
        [this] {
            m_logic.remove();
            refreshGrid();
        },
        [this] { return m_logic.canDelete(); });
    m_commands->add(
        Qt::Key_F10, QStringLiteral("F10:ไปหน้าจอหลัก"), [this] { reject(); },
        [this] { return m_logic.canClose(); });
    m_grid = new QTableWidget(this);
    m_grid->setColumnCount(1);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_saveBar = new ListCommandBar;
    m_saveBar->add(
        Qt::Key_F4, QStringLiteral("F4:Save"),
        [this] {
            // The box text is handed over again before saving; the grid is rebuilt only when the
            // logic reports a successful save, while the enabled states are refreshed either way.
            m_logic.setEditText(m_edit->text());
            if (m_logic.save())
                refreshGrid();
            refreshState();
        },
        [this] { return m_logic.canSave(); });
    m_saveBar->add(
        Qt::Key_F5, QStringLiteral("F5:Cancel"),
        [this] {
            m_logic.cancel();
            refreshGrid();
        },
        [this] { return m_logic.canCancel(); });
    m_edit = new QLineEdit;
    m_edit->setMaxLength(100);
    // textEdited fires only for typing and not for the setText calls in this class, so the logic
    // receives only what the user types.
    connect(m_edit, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_logic.setEditText(text); });
    // Only the row argument is taken; while not editing, moving the cursor shows the logic's text
    // for the new row in the box.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        m_logic.setCurrent(row);
        if (!m_logic.editing())
            m_edit->setText(m_logic.editText());
    });

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("รายการ")));
    row->addWidget(m_edit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_commands);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_saveBar);
    layout->addLayout(row);
    EnterMovesFocus::install(this);
    refreshGrid();
}

void CodeListEditor::refreshGrid() {
    // Signals are blocked so that rebuilding the rows and placing the cursor do not run the
    // currentCellChanged handler against a half-filled grid.
    m_grid->blockSignals(true);
    m_grid->setHorizontalHeaderLabels({m_logic.columnTitle()});
    m_grid->setRowCount(int(m_logic.rowCount()));
    for (int i = 0; i < m_logic.rowCount(); ++i)
        m_grid->setItem(i, 0, new QTableWidgetItem(m_logic.rowText(i)));
    m_grid->setCurrentCell(m_logic.current(), 0);
    m_grid->blockSignals(false);
    refreshState();
}

void CodeListEditor::refreshState() {
    const bool editing = m_logic.editing();
    m_edit->setEnabled(editing);
    m_edit->setText(m_logic.editText());
    // This window shows read-only controls in the button face colour.
    const QColor face = palette().color(QPalette::Button);
    QPalette p = m_edit->palette();
    // The box gets the normal base colour only while editing; the grid's base keeps the face
    // colour in both states.
    p.setColor(QPalette::Base, editing ? palette().color(QPalette::Base) : face);
    m_edit->setPalette(p);
    QPalette gridPalette = m_grid->palette();
    gridPalette.setColor(QPalette::Base, face);
    m_grid->setPalette(gridPalette);
    // Disabling the grid while editing holds the cursor, and so the logic's current row, fixed
    // until save or cancel.
    m_grid->setEnabled(!editing);
    m_commands->refresh();
    m_saveBar->refresh();
}

bool CodeListEditor::pressKey(int key) {
    // The top bar is tried first; the save bar sees the key only when the top bar has no enabled
    // command for it.
    return m_commands->press(key) || m_saveBar->press(key);
}

void CodeListEditor::keyPressEvent(QKeyEvent* event) {
    // Keys that no bar takes, such as Escape, keep the dialog's default handling.
    if (pressKey(event->key()))
        return;
    QDialog::keyPressEvent(event);
}

}  // namespace velmora
