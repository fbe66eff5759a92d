// Compresses arbitrary bytes and expands the stream again: the bytes must come back unchanged,
// and a size limit must either hold or give up.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "lh5/Lh5.h"

namespace {

// A block holds at most 65,535 codes, more than inputs of the fuzzer's usual size give, so the
// encoder's later blocks (which weigh three-byte matches by the previous block's code lengths)
// would go untried. An input starting with 0xFF is a recipe for a longer text instead: each byte
// below 0x80 adds that many + 1 pseudo-random bytes (literals), each other byte copies
// 3 to 66 bytes from up to 16 KiB back (a match, near or beyond the window).
constexpr std::uint8_t kRecipe = 0xFF;
constexpr std::size_t kRecipeText = 140000;

std::vector<std::uint8_t> cook(const std::uint8_t* recipe, std::size_t size) {
    std::vector<std::uint8_t> text;
    text.reserve(kRecipeText + 128);
    std::uint32_t state = 2463534242u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (std::size_t i = 0; text.size() < kRecipeText; i = (i + 1) % size) {
        const std::uint8_t step = recipe[i];
        if (step < 0x80 || text.size() < 3) {
            for (int k = 0; k <= (step & 0x7F); ++k)
                text.push_back(std::uint8_t(next()));
            continue;
        }
        const std::size_t length = 3 + (step & 0x3F);
        const std::size_t distance = 1 + next() % std::min<std::size_t>(text.size(), 16384);
        for (std::size_t k = 0; k < length; ++k)
            text.push_back(text[text.size() - distance]);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> cooked;
    if (size > 1 && data[0] == kRecipe) {
        cooked = cook(data + 1, size - 1);
        data = cooked.data();
        size = cooked.size();
    }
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
