// Registers the export screen by name.
#pragma once

namespace velmora {

void registerExportScreens();

}  // namespace velmora
