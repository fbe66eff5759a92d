// A titled group of radio buttons, one per item, the first ticked; ids are the item indexes.
#pragma once

#include <QStringList>
#include <Qt>

class QButtonGroup;
class QGroupBox;
class QWidget;

namespace velmora {

QGroupBox* radioGroup(QWidget* parent, const QString& title, const QStringList& items,
                      QButtonGroup*& group, Qt::Orientation orientation);

}  // namespace velmora
