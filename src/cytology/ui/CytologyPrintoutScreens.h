// Registers the printed Pap smear forms with the screen registry, each opening the print
// preview: "PrintBlankRequestForm" (the print choice first, as the main menu asks),
// "PrintRequestForm" (the blank form when "tr_no" is empty) and "PrintCytologyReport" (args
// "tr_no" and "header": 1 for the facility's header, anything else for the programme's).
#pragma once

namespace velmora {

void registerPrintoutScreens();

}  // namespace velmora
