// Length-limited Huffman code lengths and canonical codes, as the -lh5- encoder sends them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora::lh5 {

// Fills `lengths` (same size as `freqs`) with code lengths of at most 16 bits for the symbols
// of non-zero frequency and 0 for the rest; the code is complete whenever two or more symbols
// occur. Returns how many symbols occur. With fewer than two every length is 0: such a tree is
// sent as its one symbol alone.
std::size_t makeCodeLengths(std::span<const std::uint32_t> freqs, std::span<std::uint8_t> lengths);

// Canonical codes for the lengths: shorter codes first, equal lengths in symbol order.
void makeCanonicalCodes(std::span<const std::uint8_t> lengths, std::span<std::uint16_t> codes);

}  // namespace velmora::lh5
