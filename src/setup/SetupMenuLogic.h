// The setup menu: the buttons and the screens they open.
#pragma once

#include <QString>
#include <QVariantMap>
#include <QVector>

namespace velmora {

struct SetupButton {
    QString name, caption, screen;
    QVariantMap args;
};

class SetupMenuLogic {
public:
    static const QVector<SetupButton>& buttons();
};

}  // namespace velmora
