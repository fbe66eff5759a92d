// Registers the result search with the screen registry (screens::ResultSearchDialog): with a
// search asked for, the request number and/or the first name are searched with both all-dates
// boxes ticked before the dialog shows.
#pragma once

namespace velmora {

void registerCytologySearchScreens();

}  // namespace velmora
