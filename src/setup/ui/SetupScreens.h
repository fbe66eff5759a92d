// Registers the setup menu, site identity, staff registers and code-list editor.
#pragma once

namespace velmora {

void registerSetupScreens();

}  // namespace velmora
