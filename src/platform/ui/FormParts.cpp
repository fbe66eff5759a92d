/*
 * Builds the small widgets shared by entry forms, each already given its look so a form needs no
 * further setup.
 */
#include "FormParts.h"

#include "EditColor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {

QLabel* boxLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QPushButton* smallButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    // The 24 pixels beyond the caption leave room for the button's frame and margins.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(text) + 24);
    return b;
}

QLineEdit* shownBox(QWidget* parent, int minimumWidth) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    if (minimumWidth > 0)
        e->setMinimumWidth(minimumWidth);
    setEditColor(e, false);
    return e;
}

void makeDateBox(QLineEdit* box) {
    // Only digits are accepted, and unfilled places show as underscores.
    box->setInputMask(QStringLiteral("99/99/9999;_"));
    // Sized on a sample one digit longer than the date, plus 16 pixels, so a full date is never
    // clipped.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
}

void fillCombo(QComboBox* box, const QString& empty, const ComboRows& rows) {
    box->clear();
    // The empty row carries an empty code, so currentData() tells no choice apart from a real one.
    box->addItem(empty, QString());
    for (const auto& [code, text] : rows)
        box->addItem(text, code);
}

}  // namespace velmora
