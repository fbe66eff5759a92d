// Registers the HPV DNA test screens ("HpvTestForm", "HpvSearchDialog", "HpvResultLetter") with the
// screen registry.
#pragma once

namespace velmora {

void registerHpvScreens();

}  // namespace velmora
