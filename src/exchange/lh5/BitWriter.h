// Most-significant-bit-first bit output into a growing byte vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::lh5 {

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    // Appends the low `count` bits of `value` (count 0..16), most significant first.
    void put(int count, std::uint32_t value) {
        m_acc = (m_acc << count) | (value & ((std::uint32_t{1} << count) - 1));
        m_bits += count;
        if (m_bits >= 32) {
            m_bits -= 32;
            const auto word = static_cast<std::uint32_t>(m_acc >> m_bits);
            m_out.push_back(static_cast<std::uint8_t>(word >> 24));
            m_out.push_back(static_cast<std::uint8_t>(word >> 16));
            m_out.push_back(static_cast<std::uint8_t>(word >> 8));
            m_out.push_back(static_cast<std::uint8_t>(word));
        }
    }

    // Completes the last byte with zero bits.
    void finish() {
        while (m_bits >= 8) {
            m_bits -= 8;
            m_out.push_back(static_cast<std::uint8_t>(m_acc >> m_bits));
        }
        if (m_bits > 0) {
            m_out.push_back(static_cast<std::uint8_t>(m_acc << (8 - m_bits)));
            m_bits = 0;
        }
    }

    // Bytes written so far, counting a started byte as whole.
    std::size_t size() const { return m_out.size() + (m_bits + 7) / 8; }

private:
    std::vector<std::uint8_t>& m_out;
    std::uint64_t m_acc = 0;
    int m_bits = 0;
};

}  // namespace velmora::lh5
