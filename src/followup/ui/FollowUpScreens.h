// Registers the treatment/referral/follow-up window with the screen registry: "FollowUpForm".
#pragma once

namespace velmora {

void registerFollowUpScreens();

}  // namespace velmora
