/*
 * Provides the window shared by the staff registers; each subclass supplies its logic object and
 * caption. Two ListCommandBars hold the function-key commands, each paired with a logic predicate:
 * F1 and F2 start an add or edit, F3 deletes, F10 closes, and F4 and F5 save or cancel. refresh
 * rebuilds the grid from the logic and then calls refreshState, which updates the fields and the
 * enabled states. While editing, the fields are enabled and the grid is disabled, so the current
 * row cannot move during an edit.
 */
#include "StaffRegister.h"

#include "ListCommandBar.h"
#include "platform/ui/EditColor.h"
#include "platform/ui/EnterMovesFocus.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

StaffRegister::StaffRegister(std::unique_ptr<StaffRegisterLogic> logic, const QString& caption,
                             QWidget* parent)
    : QDialog(parent), m_logic(std::move(logic)) {
    setWindowTitle(caption);
    resize(640, 560);
    m_commands = new ListCommandBar;
    // Add and edit change only the edit state, so refreshState is enough here; focus then moves to
    // the name field. Delete changes the rows and needs a full refresh.
    m_commands->add(
        Qt::Key_F1, QStringLiteral("F1:เพิ่มข้อมูล"),
        [this] {
            m_logic->add();
            refreshState();
            m_name->setFocus();
        },
        [this] { return m_logic->canAdd(); });
    m_commands->add(
        Qt::Key_F2, QStringLiteral("F2:แก้ไขข้อมูล"),
        [this] {
            m_logic->edit();
            refreshState();
            m_name->setFocus();
        },
        [this] { return m_logic->canEdit(); });
    m_commands->add(
        Qt::Key_F3, QStringLiteral("F3:ลบข้อมูล"),
        [this] {
            m_logic->remove();
            refresh();
        },
        [this] { return m_logic->canDelete(); });
    // F10 closes with reject.
    m_commands->add(
        Qt::Key_F10, QStringLiteral("F10:ไปหน้าจอหลัก"), [this] { reject(); },
        [this] { return m_logic->canClose(); });

    m_grid = new QTableWidget(0, 2, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("ตำแหน่ง")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();

    // Both fields are read again before saving, so the logic holds the widget values even if no
    // edit signal fired.
    m_saveBar = new ListCommandBar;
    m_saveBar->add(
        Qt::Key_F4, QStringLiteral("F4:Save"),
        [this] {
            m_logic->setName(m_name->text());
            m_logic->setPosition(m_position->currentData().toString());
            m_logic->save();
            refresh();
        },
        [this] { return m_logic->canSave(); });
    m_saveBar->add(
        Qt::Key_F5, QStringLiteral("F5:Cancel"),
        [this] {
            m_logic->cancel();
            refresh();
        },
        [this] { return m_logic->canCancel(); });

    m_name = new QLineEdit;
    m_name->setMaxLength(100);
    m_position = new QComboBox;
    auto* define = new QPushButton(QStringLiteral("กำหนดเพิ่ม"));
    connect(define, &QPushButton::clicked, this, [this] {
        m_logic->definePositions();
        fillPositions();
        refreshState();
    });
    // textEdited fires only on typing, not on the setText in refreshState, so refilling the field
    // is not echoed back to the logic.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_logic->setName(t); });
    connect(m_position, &QComboBox::activated, this,
            [this] { m_logic->setPosition(m_position->currentData().toString()); });
    // The first argument is the new row. refresh blocks the grid's signals, so this runs only when
    // the user moves the selection.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        m_logic->setCurrent(row);
        refreshState();
    });

    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(m_position, 1);
    positionRow->addWidget(define);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ชื่อ-นามสกุล"), m_name);
    form->addRow(QStringLiteral("ตำแหน่ง"), positionRow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_commands);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_saveBar);
    layout->addLayout(form);
    EnterMovesFocus::install(this);
    fillPositions();
    refresh();
}

// The first item carries an empty code, and refreshState falls back to it.
void StaffRegister::fillPositions() {
    m_position->clear();
    m_position->addItem(QStringLiteral("< โปรดเลือก >"), QString());
    for (const CodeEntry& e : m_logic->positions().rows())
        m_position->addItem(e.desc, e.code);
}

void StaffRegister::refresh() {
    // Signals are blocked while rows are replaced and the logic's current row is set, so
    // setCurrent is not called back with intermediate rows.
    m_grid->blockSignals(true);
    m_grid->setRowCount(int(m_logic->rowCount()));
    for (int i = 0; i < m_logic->rowCount(); ++i) {
        m_grid->setItem(i, 0, new QTableWidgetItem(m_logic->text(i, db::id_setup::ID_DESC)));
        m_grid->setItem(i, 1, new QTableWidgetItem(m_logic->positionName(i)));
    }
    m_grid->setCurrentCell(m_logic->current(), 0);
    m_grid->blockSignals(false);
    refreshState();
}

void StaffRegister::refreshState() {
    const bool editing = m_logic->editing();
    m_name->setEnabled(editing);
    m_position->setEnabled(editing);
    m_grid->setEnabled(!editing);
    m_name->setText(m_logic->name());
    const int at = m_position->findData(m_logic->position());
    // A position the list does not contain, such as an empty one, selects index 0.
    m_position->setCurrentIndex(at < 0 ? 0 : at);
    for (QWidget* w : {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_position),
                       static_cast<QWidget*>(m_grid)})
        setEditColor(w, editing && w != m_grid);
    m_commands->refresh();
    m_saveBar->refresh();
}

bool StaffRegister::pressKey(int key) {
    // The command bar is tried before the save bar. When either reports the key handled,
    // keyPressEvent stops there; otherwise QDialog gets the key.
    return m_commands->press(key) || m_saveBar->press(key);
}

void StaffRegister::keyPressEvent(QKeyEvent* event) {
    if (pressKey(event->key()))
        return;
    QDialog::keyPressEvent(event);
}

// The lab register builds its logic for the given staff kind under a fixed caption.
LabStaffRegister::LabStaffRegister(DataModule& dm, Interaction& ui,
                                   LabStaffRegisterLogic::Staff staff, QWidget* parent)
    : StaffRegister(std::make_unique<LabStaffRegisterLogic>(dm, ui, staff),
                    QStringLiteral("กำหนดรายชื่อ Cytologist"), parent) {}

// An empty caption falls back to the default.
PerformerRegister::PerformerRegister(DataModule& dm, Interaction& ui, const QString& caption,
                                     QWidget* parent)
    : StaffRegister(std::make_unique<PerformerRegisterLogic>(dm, ui),
                    caption.isEmpty() ? QStringLiteral("กำหนดรายชื่อผู้ป้ายสเมียร์") : caption, parent) {}

}  // namespace velmora
