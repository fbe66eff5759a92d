// The -lh5- method of the LHA archiver: LZSS over an 8 KiB window, static Huffman codes per block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace velmora::lh5 {

// A stream that cannot be expanded: cut short, an impossible code table, or a code its table
// does not hold.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole input as one -lh5- stream; the last byte is completed with zero bits.
std::vector<std::uint8_t> compress(std::span<const std::uint8_t> input);

// As above, but gives up (nullopt) as soon as the stream would grow past `max_size` bytes, so a
// caller that falls back to storing does not pay for compressing all of an incompressible text.
std::optional<std::vector<std::uint8_t>> compress(std::span<const std::uint8_t> input,
                                                  std::size_t max_size);

// Expands `stream` until exactly `size` bytes are produced; anything after that is ignored.
// Throws DecodeError on a malformed stream. Memory grows with what is actually produced, not with
// `size`, so a lying size in a hostile file costs nothing until the stream delivers the bytes.
std::vector<std::uint8_t> expand(std::span<const std::uint8_t> stream, std::size_t size);

}  // namespace velmora::lh5
