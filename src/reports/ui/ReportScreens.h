// Registers the analysis screens (reports/Screens.h) and the report selector (records/Screens.h).
#pragma once

namespace velmora {

void registerReportScreens();

}  // namespace velmora
