// Registers every screen of every subsystem, so that screens can open one another by name.
#pragma once

namespace velmora {

void registerAllScreens();

}  // namespace velmora
