// The letter to the woman about her HPV DNA test: one A4 page in plain Thai saying what was
// found, what it means, what she should do next and by when, and whom to ask (the unit's name
// and telephone), built as data for the print preview.
#pragma once

#include "platform/Report.h"

#include <QString>

namespace velmora {

class DataModule;

class HpvResultLetter {
public:
    // The letter of test `trNo`; a test that no longer exists prints a page saying so.
    static PrintedForm build(DataModule& dm, const QString& trNo);
};

}  // namespace velmora
