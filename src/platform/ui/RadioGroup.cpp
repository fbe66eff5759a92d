/*
 * Builds a titled box of radio buttons laid out in the given direction; the button group is
 * parented to the box and handed back through `group`.
 */
#include "RadioGroup.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

namespace velmora {

QGroupBox* radioGroup(QWidget* parent, const QString& title, const QStringList& items,
                      QButtonGroup*& group, Qt::Orientation orientation) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QBoxLayout(
        orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    // The first item, id 0, starts ticked before any click.
    group->button(0)->setChecked(true);
    return box;
}

}  // namespace velmora
