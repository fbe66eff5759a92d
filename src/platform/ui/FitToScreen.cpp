/*
 * Sizes a window to the larger of its size hint and minimum size hint, capped at the screen's free
 * area less room for the frame. It then centres the window, 15 pixels high, and never above the
 * free area's top.
 */
#include "FitToScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velmora {

void fitToScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // Leave room for the window's frame and title bar.
    const QSize limit(free.width() - 16, free.height() - 40);
    const QSize wanted = window->sizeHint().expandedTo(window->minimumSizeHint());
    window->resize(wanted.boundedTo(limit));
    window->move(free.x() + (free.width() - window->width()) / 2,
                 free.y() + qMax(0, (free.height() - window->height() - 30) / 2));
}

}  // namespace velmora
