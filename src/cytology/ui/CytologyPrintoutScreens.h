// Registers the printed Pap smear forms with the screen registry, each opening the print
// preview: screens::PrintBlankRequestForm (the print choice first, as the main menu asks),
// screens::PrintRequestForm (the blank form without a request) and screens::PrintCytologyReport.
#pragma once

namespace velmora {

void registerPrintoutScreens();

}  // namespace velmora
