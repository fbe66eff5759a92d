// Registers the treatment/referral/follow-up window with the screen registry: "Tfractivity".
#pragma once

namespace velmora {

void registerFollowUpScreens();

}  // namespace velmora
