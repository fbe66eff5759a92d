/*
 * Turns Return and Enter into Tab on a window's widgets. install parents one filter to the window
 * and puts it on the window and all its present children. On each watched widget the filter also
 * adds itself to every widget child added later. Multi-line boxes, buttons, an open combo list and
 * the window itself keep their Enter.
 */
#include "EnterMovesFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace velmora {

void EnterMovesFocus::install(QWidget* window) {
    // Parented to the window, the filter is deleted with it.
    auto* filter = new EnterMovesFocus(window);
    window->installEventFilter(filter);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        if (auto* added = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            added->installEventFilter(this);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
        qobject_cast<QAbstractButton*>(widget))
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view()->isVisible())
        return false;
    if (widget->window() == widget)
        return false;
    // A Tab press takes the focus along the window's own tab order.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &tab);
    // Returning true stops the original Enter from reaching the widget after the Tab has moved the
    // focus.
    return true;
}

}  // namespace velmora
