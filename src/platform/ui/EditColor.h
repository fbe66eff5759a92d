// The editable or read-only look of entry controls.
#pragma once

class QWidget;

namespace velmora {

// White (the window colour) when editable, enabled and not read-only; otherwise light grey
// RGB(230, 230, 230). Controls that do not take text are left alone.
void setEditColor(QWidget* control, bool editable);

}  // namespace velmora
