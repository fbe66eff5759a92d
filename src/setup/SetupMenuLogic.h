// The setup menu: the buttons and the screens they open.
#pragma once

#include "platform/ScreenContract.h"

#include <QString>
#include <QVector>

namespace velmora {

struct SetupButton {
    QString name, caption;
    ScreenLink screen;  // none for "กลับหน้าจอหลัก", which closes the menu
};

class SetupMenuLogic {
public:
    static const QVector<SetupButton>& buttons();
};

}  // namespace velmora
