// Sizes a window to its content but never larger than the screen's free area, so large entry
// forms open whole on a 1280×800 screen.
#pragma once

class QWidget;

namespace velmora {

void fitToScreen(QWidget* window);

}  // namespace velmora
