// A date as the entry forms' masked boxes give it: dd/mm/yyyy with a Buddhist-era year.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace velmora {

class Interaction;

// A null date for a box left empty (only its mask's slashes); nothing, after the error box has
// said why, for a text that is not a date.
std::optional<QDate> typedDate(Interaction& ui, const QString& text);

}  // namespace velmora
