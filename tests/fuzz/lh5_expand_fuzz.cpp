// Feeds arbitrary bytes to the -lh5- decoder: it must expand them or throw DecodeError, and never
// touch memory it does not own or run without end.
#include <cstddef>
#include <cstdint>

#include "lh5/lh5.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first two bytes choose the size to expand to (up to 64 KiB); the rest is the stream.
    const std::size_t want = std::size_t{data[0]} << 8 | data[1];
    try {
        const auto out = velmora::lh5::expand({data + 2, size - 2}, want);
        if (out.size() != want) {
            __builtin_trap();
        }
    } catch (const velmora::lh5::DecodeError&) {
    }
    return 0;
}
