// velmora-admin's lines on stdout and stderr.
#pragma once

#include <QString>
#include <cstdio>

namespace velmora {

// Writes `text` and a line break to `out` in UTF-8, every character of it: its length is told,
// not found at a NUL, so a NUL in a stored name cannot cut off the rest of a recall line or an
// error's line and column.
void writeLine(std::FILE* out, const QString& text);

}  // namespace velmora
