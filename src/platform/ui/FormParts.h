// Small parts the entry forms are built from, alike on every form.
#pragma once

#include <QPair>
#include <QString>
#include <QVector>

class QComboBox;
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

// A drop-down list's rows: the code and the text shown for it.
using ComboRows = QVector<QPair<QString, QString>>;
// Fills `box` with an empty first row (showing `empty`) and then `rows`.
void fillCombo(QComboBox* box, const QString& empty, const ComboRows& rows);

}  // namespace velmora
