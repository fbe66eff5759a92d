// Enter moves to the next control, as on every screen of the program, except in a multi-line
// box and in an open drop-down list.
#pragma once

#include <QObject>

namespace velmora {

class EnterMovesFocus : public QObject {
    Q_OBJECT
public:
    // Installs itself on `window` and on every child widget (now and later).
    static void install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace velmora
