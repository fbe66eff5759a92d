// Constants of the -lh5- stream shared by the encoder and the decoder.
#pragma once

#include <cstddef>

namespace velmora::lh5::format {

inline constexpr int kWindowBits = 13;
inline constexpr std::size_t kWindowSize = std::size_t{1} << kWindowBits;  // 8192
inline constexpr int kMinMatch = 3;
inline constexpr int kMaxMatch = 256;
inline constexpr int kMaxCodeLength = 16;

// Literal-and-length alphabet: 0..255 literals, 256..509 match lengths 3..256.
inline constexpr int kNumCodes = 256 + kMaxMatch - kMinMatch + 1;  // 510
inline constexpr int kCodeCountBits = 9;
// Code-length alphabet: 0, 1, 2 are runs of zero lengths, 3..18 the lengths 1..16.
inline constexpr int kNumLengthCodes = 19;
inline constexpr int kLengthCountBits = 5;
// After this many code-length lengths a 2-bit count of zero lengths follows.
inline constexpr int kLengthSpecialIndex = 3;
// Position classes: 0 is distance 1, class j > 0 carries j - 1 extra bits.
inline constexpr int kNumPositionCodes = kWindowBits + 1;  // 14
inline constexpr int kPositionCountBits = 4;
inline constexpr int kBlockCountBits = 16;

inline constexpr unsigned char kInitialWindowByte = 0x20;

}  // namespace velmora::lh5::format
