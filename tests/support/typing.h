// Using a window's controls as a user would: typing any text (Thai included) one key event per
// character (QTest's own keyClicks only knows Latin keys), leaving a box with Tab, choosing a
// code in a drop-down, finding a button by its text.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace velmora::test {

inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The box loses its focus as to Tab.
inline void leave(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Types into a box over what it holds and leaves it, as the user does with Tab.
inline void enter(QLineEdit* e, const QString& text) {
    ASSERT_NE(e, nullptr);
    e->setFocus();
    e->selectAll();
    typeText(e, text);
    leave(e);
}

// Chooses the entry of `code` in a drop-down, as a click on it does.
inline void choose(QWidget* w, const QString& code) {
    auto* box = qobject_cast<QComboBox*>(w);
    ASSERT_NE(box, nullptr);
    const int at = box->findData(code);
    ASSERT_GE(at, 0) << code.toStdString();
    box->setCurrentIndex(at);
    emit box->activated(at);
}

// The button of `w` showing `text`; null when there is none.
inline QPushButton* buttonOf(QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

}  // namespace velmora::test
