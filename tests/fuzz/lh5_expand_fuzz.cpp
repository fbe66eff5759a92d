// Feeds arbitrary bytes to the -lh5- decoder: it must expand them or throw DecodeError, and never
// touch memory it does not own or run without end.
#include <cstddef>
#include <cstdint>

#include "lh5/Lh5.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first two bytes choose the size to expand to (up to 32 KiB); with the top bit set, three
    // bytes choose up to 1 MiB, past the output's first allocation, so that a short stream of
    // long matches makes it grow. The rest is the stream.
    const std::size_t head = size >= 1 && (data[0] & 0x80) ? 3 : 2;
    if (size < head) {
        return 0;
    }
    const std::size_t want =
        head == 2 ? std::size_t{data[0]} << 8 | data[1]
                  : std::size_t{data[0] & 0x0Fu} << 16 | std::size_t{data[1]} << 8 | data[2];
    try {
        const auto out = velmora::lh5::expand({data + head, size - head}, want);
        if (out.size() != want) {
            __builtin_trap();
        }
    } catch (const velmora::lh5::DecodeError&) {
    }
    return 0;
}
