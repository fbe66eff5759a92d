// The row of push buttons at the foot of a form dialog.
#pragma once

#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace velmora {

// `left` at the left edge, `right` at the right. No button takes Enter as the dialog's default:
// in these forms Enter moves on to the next box.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> left,
                       std::initializer_list<QPushButton*> right);

// OK and Cancel at the right of a picker: OK ends it with 1, Cancel with 2.
QHBoxLayout* pickerButtons(QDialog* picker);

}  // namespace velmora
