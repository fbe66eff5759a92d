// Registers the cytology result form with the screen registry (screens::ResultForm in
// records/Screens.h): the laboratory's form from the main menu, or the self-read result of one
// request from the request form. It answers OK after a save that closed the form.
#pragma once

namespace velmora {

void registerResultEntryScreens();

}  // namespace velmora
