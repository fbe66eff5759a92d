// The printed VIA form: one A4 page of one screening, with the clock-face diagram of the cervix
// and its marks, built as data for the print preview.
#pragma once

#include "platform/Report.h"

#include <QString>

namespace velmora {

class DataModule;

class ViaFormPrintout {
public:
    // A diagram unit on paper: one screen pixel at 96 to the inch, 0.2646 mm.
    static constexpr double kMmPerUnit = 25.4 / 96;
    // The printed circle, in diagram units across.
    static constexpr int kCircle = 165;

    // The form of screening `trNo`; a screening that no longer exists prints the empty form
    // with a note saying so.
    static PrintedForm build(DataModule& dm, const QString& trNo);
};

}  // namespace velmora
