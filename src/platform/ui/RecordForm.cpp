/*
 * Implements the shared frame. Command buttons are kept by id and status labels by index, and
 * refresh repaints them from the subclass's answers; a flag stops refresh from nesting. The form
 * is its own event filter for the bound boxes and turns a FocusOut into leave() unless the leave
 * guard is held. leaveTypingBox holds that guard while it moves the focus, then calls leave()
 * itself.
 */
#include "RecordForm.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace velmora {

RecordForm::RecordForm(const QString& caption, RecordFields::Binding binding,
                       QStringList dateColumns, int newCommand, QWidget* parent)
    : QDialog(parent),
      m_boxes(this, this, std::move(binding), std::move(dateColumns)),
      m_newCommand(newCommand) {
    setWindowTitle(caption);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(6, 6, 6, 0);
}

QWidget* RecordForm::commandBar(const QList<QPair<int, QString>>& commands) {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& [c, caption] : commands) {
        auto* b = new QPushButton(caption, bar);
        b->setMinimumHeight(34);
        // With auto-default off, Enter in the form does not click the focused command.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, c] { command(c); });
        row->addWidget(b);
        m_commands.insert(c, b);
    }
    row->addStretch();
    return bar;
}

QStatusBar* RecordForm::statusPanels(int count, int width) {
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    m_statusCount = count;
    for (int i = 0; i < count; ++i) {
        m_status[i] = new QLabel(this);
        // count must not exceed 4, the size of m_status. The last panel has a 40 px minimum and
        // stretch 1, so it takes the leftover width.
        m_status[i]->setMinimumWidth(i == count - 1 ? 40 : width);
        status->addWidget(m_status[i], i == count - 1 ? 1 : 0);
    }
    return status;
}

QComboBox* RecordForm::lookup(const QString& column, int minimumContents) {
    auto* c = new QComboBox(this);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(minimumContents);
    connect(c, &QComboBox::activated, this,
            [this, column, c](int index) { choose(column, c->itemData(index).toString()); });
    m_boxes.add(column, c);
    return c;
}

void RecordForm::choose(const QString& column, const QString& code) {
    // A choice made while the form refreshes is ignored; otherwise the form's chose runs before
    // the repaint.
    if (m_refreshing)
        return;
    chose(column, code);
    refresh();
}

void RecordForm::chose(const QString&, const QString&) {}

void RecordForm::refresh() {
    if (m_refreshing)
        return;
    // The flag stays set through the whole repaint, so a choose or a nested refresh started by
    // painting returns at once.
    m_refreshing = true;
    for (auto it = m_commands.cbegin(); it != m_commands.cend(); ++it)
        it.value()->setEnabled(commandEnabled(it.key()));
    paint();
    for (int i = 0; i < m_statusCount; ++i)
        m_status[i]->setText(statusText(i));
    m_refreshing = false;
}

void RecordForm::leaveTypingBox(int saveCommand) {
    QWidget* typing = focusWidget();
    {
        LeaveGuard::Hold moving(m_leaveGuard);
        // The focus widget is read before the move. The Hold covers only the move, so the FocusOut
        // it causes is not acted on, and the leave below runs after the Hold has ended.
        m_commands.value(saveCommand)->setFocus();
    }
    // Only bound boxes are left here; a widget accepted only by an overridden leaves() is not.
    if (!m_boxes.columnOf(typing).isEmpty())
        leave(typing);
}

bool RecordForm::leaves(QWidget* w) const {
    return !m_boxes.columnOf(w).isEmpty();
}

bool RecordForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !m_leaveGuard.active()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (leaves(w))
            leave(w);
    }
    // The event is passed on, never consumed, so the box still receives its FocusOut.
    return QDialog::eventFilter(watched, event);
}

void RecordForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && commandEnabled(m_newCommand)) {
        command(m_newCommand);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace velmora
