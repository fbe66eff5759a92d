// Texts the exchange tests compress: made in the test, the same on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::test {

using Bytes = std::vector<std::uint8_t>;

// Bytes with no structure for a compressor to find.
Bytes random_bytes(std::size_t size, std::uint32_t seed);

// Quoted CSV rows in code page 874 as the exchange writes them, about `size` bytes.
Bytes thai_rows(std::size_t size, std::uint32_t seed = 1);

// Bytes whose literal counts make a Huffman tree deeper than 16 levels: the encoder must limit
// its code lengths.
Bytes fibonacci_text();

// Builds streams bit by bit, most significant first.
class Bits {
public:
    Bits& put(int count, std::uint32_t value);  // count may exceed 32
    Bytes bytes() const;

private:
    std::vector<bool> m_bits;
};

// A hand-made -lh5- stream of 4 bytes: the literal 'x', then 3 bytes from distance 3, which
// reaches two bytes before the start and so reads the initial window ("x  x").
Bytes literal_then_match_reaching_before_start();

inline Bytes bytes_of(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
inline std::string string_of(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

}  // namespace velmora::test
