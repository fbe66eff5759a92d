/*
 * Gives a text-taking control a white or a grey background. takesText lets only known text-entry
 * kinds through, isReadOnly reads each kind's own read-only setting, and setEditColor combines
 * that with the caller's flag and the enabled state before writing the palette's Base colour.
 */
#include "EditColor.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>

namespace velmora {

namespace {
bool isReadOnly(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<QAbstractSpinBox*>(w))
        return e->isReadOnly();
    // An item view counts as read-only when no trigger can start an edit in it.
    if (auto* e = qobject_cast<QAbstractItemView*>(w))
        return e->editTriggers() == QAbstractItemView::NoEditTriggers;
    return false;  // a combo box has no read-only mode of its own
}

bool takesText(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
}
}  // namespace

void setEditColor(QWidget* control, bool editable) {
    if (!control || !takesText(control))
        return;
    const bool white = editable && control->isEnabled() && !isReadOnly(control);
    QPalette palette = control->palette();
    const QColor colour =
        white ? control->style()->standardPalette().color(QPalette::Base) : QColor(230, 230, 230);
    palette.setColor(QPalette::Base, colour);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

}  // namespace velmora
