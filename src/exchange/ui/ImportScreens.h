// Registers the import (the main menu's button) and its two verification screens by name.
#pragma once

namespace velmora {

void registerImportScreens();

}  // namespace velmora
