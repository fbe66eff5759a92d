// The row of push buttons at the foot of a form dialog.
#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;

namespace velmora {

// `left` at the left edge, `right` at the right. No button takes Enter as the dialog's default:
// in these forms Enter moves on to the next box.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> left,
                       std::initializer_list<QPushButton*> right);

}  // namespace velmora
