// The -lh5- method of the LHA archiver: LZSS over an 8 KiB window, static Huffman codes per block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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

// Expands a stream a piece at a time: the stream is pulled from a source as the decoding needs
// it and the text is handed out in pieces, so memory stays the same however long either is.
class Expander {
public:
    // Fills up to `capacity` bytes at `buffer` with the next bytes of the stream; 0 at its end.
    using Source = std::function<std::size_t(std::uint8_t* buffer, std::size_t capacity)>;

    // The text is `size` bytes long; anything the stream holds after them is ignored.
    Expander(Source source, std::uint64_t size);
    ~Expander();
    Expander(const Expander&) = delete;
    Expander& operator=(const Expander&) = delete;

    // The next piece of the text (64 KiB, and the rest of a match that runs past them; never
    // empty before the end), valid until the next call; empty once all `size` bytes were given.
    // Throws DecodeError on a malformed stream, at the piece that reaches the fault.
    std::span<const std::uint8_t> next();
    std::uint64_t produced() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace velmora::lh5
