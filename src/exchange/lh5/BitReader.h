// Most-significant-bit-first bit input that never reads outside its buffer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace velmora::lh5 {

// Past the end of the input the reader delivers zero bits and remembers that it did, so callers
// check overrun() where a stream may not go on (block starts, the end) instead of at every bit.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> in) : m_data(in.data()), m_size(in.size()) {}

    // Tops the buffer up to at least 56 bits.
    void refill() {
        if (m_pos + 8 <= m_size) {
            std::uint64_t word;
            std::memcpy(&word, m_data + m_pos, 8);
            if constexpr (std::endian::native == std::endian::little) {
                word = __builtin_bswap64(word);
            }
            m_buf |= word >> m_bits;
            m_pos += (63 - m_bits) >> 3;
            m_bits |= 56;
            return;
        }
        while (m_bits <= 56) {
            const std::uint64_t byte = m_pos < m_size ? m_data[m_pos] : 0;
            m_buf |= byte << (56 - m_bits);
            m_bits += 8;
            ++m_pos;
        }
    }

    // The next `count` bits (1..32) without consuming them; needs a refill() covering them.
    std::uint32_t peek(int count) const {
        return static_cast<std::uint32_t>(m_buf >> (64 - count));
    }

    void skip(int count) {
        m_buf <<= count;
        m_bits -= count;
    }

    // Reads `count` bits (0..16), refilling as needed.
    std::uint32_t get(int count) {
        if (count == 0) {
            return 0;
        }
        if (m_bits < count) {
            refill();
        }
        const std::uint32_t v = peek(count);
        skip(count);
        return v;
    }

    // True once more bits were consumed than the input holds.
    bool overrun() const { return consumedBits() > std::uint64_t{m_size} * 8; }

    std::uint64_t consumedBits() const { return std::uint64_t{m_pos} * 8 - m_bits; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;    // next byte to load
    std::uint64_t m_buf = 0;  // unconsumed bits, left-aligned
    int m_bits = 0;           // how many bits of m_buf are loaded
};

}  // namespace velmora::lh5
