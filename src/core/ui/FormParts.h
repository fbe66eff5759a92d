// Small parts the entry forms are built from, alike on every form.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QLabel;
class QStatusBar;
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

// The row of command buttons at the top of an entry form, in the order given; a click runs
// `run` with the command's number; the buttons are put into `buttons` by number.
QWidget* commandBar(QWidget* owner, const QList<QPair<int, QString>>& commands,
                    const std::function<void(int)>& run, QHash<int, QPushButton*>& buttons);
// A status bar of `count` text panels of `width`, the last one taking the rest of the room.
QStatusBar* statusPanels(QWidget* owner, QLabel** panels, int count, int width);

}  // namespace velmora
