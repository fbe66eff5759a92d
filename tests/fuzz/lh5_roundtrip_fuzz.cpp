// Compresses arbitrary bytes and expands the stream again: the bytes must come back unchanged,
// and a size limit must either hold or give up.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lh5/lh5.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> text(data, size);
    const auto stream = velmora::lh5::compress(text);
    const auto back = velmora::lh5::expand(stream, size);
    if (back.size() != size || (size != 0 && std::memcmp(back.data(), data, size) != 0)) {
        __builtin_trap();
    }
    const auto limited = velmora::lh5::compress(text, stream.size() / 2);
    if (limited && limited->size() > stream.size() / 2) {
        __builtin_trap();
    }
    return 0;
}
