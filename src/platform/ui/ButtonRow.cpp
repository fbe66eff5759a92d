/*
 * Builds horizontal layouts of push buttons for form dialogs. buttonRow places the given buttons
 * on either side of a stretch, with auto-default turned off, and pickerButtons makes OK and Cancel
 * buttons that end a picker dialog with codes 1 and 2. Each returned layout has no parent, so the
 * caller adds it to a dialog's layout.
 */
#include "ButtonRow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace velmora {

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> left,
                       std::initializer_list<QPushButton*> right) {
    auto* row = new QHBoxLayout;
    for (QPushButton* b : left) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch();
    for (QPushButton* b : right) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

QHBoxLayout* pickerButtons(QDialog* picker) {
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    // done() ends the picker's exec() with that code; with the picker as context, the connections
    // are removed when the picker is destroyed.
    QObject::connect(ok, &QPushButton::clicked, picker, [picker] { picker->done(1); });
    QObject::connect(cancel, &QPushButton::clicked, picker, [picker] { picker->done(2); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace velmora
