// Most-significant-bit-first bit input that pulls its bytes from a source as it goes and never
// reads outside its buffer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace velmora::lh5 {

// Past the end of the input the reader delivers zero bits and remembers that it did, so callers
// check overrun() where a stream may not go on (block starts, the end) instead of at every bit.
// The input is held a buffer at a time, so a stream of any length costs the same memory.
class BitReader {
public:
    // Fills up to `capacity` bytes at `buffer`; 0 once the input is at its end.
    using Source = std::function<std::size_t(std::uint8_t* buffer, std::size_t capacity)>;

    explicit BitReader(Source source, std::size_t bufferSize = std::size_t{1} << 16)
        : m_source(std::move(source)), m_buffer(bufferSize < 16 ? 16 : bufferSize) {}

    // Tops the buffer up to at least 56 bits.
    void refill() {
        if (m_pos + 8 > m_size && !m_ended) {
            more();
        }
        if (m_pos + 8 <= m_size) {
            std::uint64_t word;
            std::memcpy(&word, m_buffer.data() + m_pos, 8);
            if constexpr (std::endian::native == std::endian::little) {
                word = __builtin_bswap64(word);
            }
            m_buf |= word >> m_bits;
            m_pos += (63 - m_bits) >> 3;
            m_bits |= 56;
            return;
        }
        while (m_bits <= 56) {
            const std::uint64_t byte = m_pos < m_size ? m_buffer[m_pos] : 0;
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
    bool overrun() const { return m_ended && consumedBits() > (m_dropped + m_size) * 8; }

    std::uint64_t consumedBits() const { return (m_dropped + m_pos) * 8 - std::uint64_t(m_bits); }

private:
    // Moves the unread bytes to the front and reads behind them until eight are there or the
    // input ends. Only called while the buffer holds no bytes past its end.
    void more() {
        const std::size_t left = m_size - m_pos;
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, left);
        m_dropped += m_pos;
        m_pos = 0;
        m_size = left;
        while (m_size < 8 && !m_ended) {
            const std::size_t n = m_source(m_buffer.data() + m_size, m_buffer.size() - m_size);
            m_ended = n == 0;
            m_size += n;
        }
    }

    Source m_source;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_size = 0;       // bytes of the buffer that hold input
    std::size_t m_pos = 0;        // next byte to load
    std::uint64_t m_dropped = 0;  // input bytes moved out of the buffer before m_buffer[0]
    bool m_ended = false;         // the source said it has no more
    std::uint64_t m_buf = 0;      // unconsumed bits, left-aligned
    int m_bits = 0;               // how many bits of m_buf are loaded
};

}  // namespace velmora::lh5
