// Text helpers shared by every screen: padding, the national ID check, person names.
#pragma once

#include <QString>

namespace velmora {

// Pads on the left with `fill` to `width` characters; a longer text keeps its rightmost `width`.
QString padLeft(const QString& text, int width, QChar fill);

// A valid 13-digit Thai citizen number: digits only, check digit (11 - S mod 11) mod 10 where
// S is the sum of the first twelve digits weighted 13 down to 2.
bool isValidNationalId(const QString& text);

// Title + first name + " " + last name, with no blank after the title.
QString fullName(const QString& title, const QString& first, const QString& last);

}  // namespace velmora
