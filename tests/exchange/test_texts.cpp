#include "test_texts.h"

#include <utility>

namespace velmora::test {

namespace {

struct Rng {
    std::uint64_t state;
    std::uint32_t next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    std::uint32_t below(std::uint32_t n) { return next() % n; }
};

}  // namespace

Bytes random_bytes(std::size_t size, std::uint32_t seed) {
    Rng rng{seed * 2654435761ull + 7};
    Bytes b(size);
    for (auto& x : b) {
        x = static_cast<std::uint8_t>(rng.next() >> 7);
    }
    return b;
}

Bytes thai_rows(std::size_t size, std::uint32_t seed) {
    Rng rng{seed};
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) {
        std::string name;
        const int len = 3 + static_cast<int>(rng.below(6));
        for (int k = 0; k < len; ++k) {
            name += static_cast<char>(0xA1 + rng.below(0xFB - 0xA1 + 1));
        }
        names.push_back(name);
    }
    std::string text;
    for (std::uint32_t row = 1; text.size() < size; ++row) {
        std::string id;
        for (int k = 0; k < 13; ++k) {
            id += static_cast<char>('0' + rng.below(10));
        }
        text += "\"10680-1-" + std::to_string(10000000 + row).substr(1) + "\",\"" + id + "\",\"" +
                names[rng.below(200)] + "\",\"" + names[rng.below(200)] + "\",\"" +
                std::to_string(1 + rng.below(28)) + "/" + std::to_string(1 + rng.below(12)) +
                "/25" + std::to_string(10 + rng.below(60)) + "\",\"NILM\"\r\n";
    }
    return bytes_of(text);
}

Bytes fibonacci_text() {
    // 50000 random bytes from 0x80..0xFF, which hold few matches, and 11 letters at the
    // Fibonacci counts 1, 1, 2, ... 89: the letters chain 11 levels below the rest, and the
    // rarest ends 18 levels deep.
    Rng rng{26};
    Bytes b;
    for (int i = 0; i < 50000; ++i) {
        b.push_back(static_cast<std::uint8_t>(0x80 + rng.below(128)));
    }
    std::uint32_t f1 = 1;
    std::uint32_t f2 = 1;
    for (int letter = 0; letter < 11; ++letter) {
        b.insert(b.end(), f1, static_cast<std::uint8_t>('A' + letter));
        f1 = std::exchange(f2, f1 + f2);
    }
    for (std::size_t i = b.size(); i > 1; --i) {
        std::swap(b[i - 1], b[rng.below(static_cast<std::uint32_t>(i))]);
    }
    return b;
}

Bits& Bits::put(int count, std::uint32_t value) {
    for (int i = count - 1; i >= 0; --i) {
        m_bits.push_back(i < 32 && ((value >> i) & 1) != 0);  // counts past 32 lead with zeros
    }
    return *this;
}

Bytes Bits::bytes() const {
    Bytes b((m_bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < m_bits.size(); ++i) {
        if (m_bits[i]) {
            b[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        }
    }
    return b;
}

Bytes literal_then_match_reaching_before_start() {
    Bits b;
    b.put(16, 2);  // two codes in the block
    // Code-length tree: symbols 2 (a run of 20 or more zeros) and 3 (length 1), one bit each.
    b.put(5, 4).put(3, 0).put(3, 0).put(3, 1).put(2, 0).put(3, 1);
    // The 257 literal-and-length code lengths: 120 zeros, 1 ('x'), 135 zeros, 1 (length 3).
    b.put(9, 257).put(1, 0).put(9, 120 - 20).put(1, 1).put(1, 0).put(9, 135 - 20).put(1, 1);
    b.put(4, 0).put(4, 2);  // position tree: class 2 alone, no bits
    b.put(1, 0);            // 'x'
    b.put(1, 1).put(1, 0);  // length 3; class 2 with extra bit 0 is distance 3
    return b.bytes();
}

}  // namespace velmora::test
