// How a message dialog shows its band.
#pragma once

namespace velmora {

// Red (white on red) for refusals and errors the user must put right; Normal (black on aqua)
// for everything else.
enum class MessageTone { Normal, Red };

}  // namespace velmora
