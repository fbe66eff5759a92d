#include "ButtonRow.h"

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

}  // namespace velmora
