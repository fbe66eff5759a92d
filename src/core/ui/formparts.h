// Small parts the entry forms are built from, alike on every form.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace velmora {

// A caption standing right-aligned before its box.
QLabel* boxLabel(const QString& text, QWidget* parent);
// A button as wide as its caption, with a hint; it never takes Enter as the default.
QPushButton* smallButton(const QString& text, const QString& hint, QWidget* parent);
// A read-only box for a computed text, grey and out of the focus chain.
QLineEdit* shownBox(QWidget* parent, int minimumWidth = 0);
// A box for a date typed as dd/mm/yyyy.
void makeDateBox(QLineEdit* box);

}  // namespace velmora
