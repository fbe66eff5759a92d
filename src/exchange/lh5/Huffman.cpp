#include "Huffman.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "Lh5Format.h"

namespace velmora::lh5 {

std::size_t makeCodeLengths(std::span<const std::uint32_t> freqs, std::span<std::uint8_t> lengths) {
    constexpr int kLimit = format::kMaxCodeLength;
    std::fill(lengths.begin(), lengths.end(), std::uint8_t{0});

    std::vector<std::uint16_t> symbols;
    symbols.reserve(freqs.size());
    for (std::size_t s = 0; s < freqs.size(); ++s) {
        if (freqs[s] != 0) {
            symbols.push_back(static_cast<std::uint16_t>(s));
        }
    }
    const std::size_t n = symbols.size();
    if (n < 2) {
        return n;
    }
    // Least frequent first; ties by symbol so the output never depends on the sort.
    std::sort(symbols.begin(), symbols.end(), [&](std::uint16_t a, std::uint16_t b) {
        return freqs[a] != freqs[b] ? freqs[a] < freqs[b] : a < b;
    });

    // Two-queue Huffman construction: leaves in sorted order, internal nodes as they are made
    // (their weights never decrease). Nodes 0..n-1 are leaves, n.. internal.
    std::vector<std::uint64_t> weight(2 * n - 1);
    std::vector<std::uint32_t> parent(2 * n - 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        weight[i] = freqs[symbols[i]];
    }
    std::size_t leaf = 0;
    std::size_t inner = n;
    auto take = [&](std::size_t made) {
        if (leaf < n && (inner >= made || weight[leaf] <= weight[inner])) {
            return leaf++;
        }
        return inner++;
    };
    for (std::size_t made = n; made < 2 * n - 1; ++made) {
        const std::size_t a = take(made);
        const std::size_t b = take(made);
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = static_cast<std::uint32_t>(made);
    }

    // Depths from the root down (parents always have higher indices), capped at the limit.
    std::vector<std::uint8_t> depth(2 * n - 1, 0);
    std::array<std::uint32_t, kLimit + 1> count{};
    for (std::size_t i = 2 * n - 1; i-- > 0;) {
        if (i != 2 * n - 2) {
            depth[i] = static_cast<std::uint8_t>(depth[parent[i]] + 1);
        }
        if (i < n) {
            count[std::min<int>(depth[i], kLimit)]++;
        }
    }

    // Capping made the code over-full: move leaves down until the Kraft sum is exactly one
    // again. Each round removes one 16-bit leaf and splits a shorter one, lowering the sum by one
    // unit of 2^-16.
    std::uint64_t kraft = 0;
    for (int l = 1; l <= kLimit; ++l) {
        kraft += std::uint64_t{count[l]} << (kLimit - l);
    }
    while (kraft > (std::uint64_t{1} << kLimit)) {
        count[kLimit]--;
        for (int l = kLimit - 1; l > 0; --l) {
            if (count[l] != 0) {
                count[l]--;
                count[l + 1] += 2;
                break;
            }
        }
        kraft--;
    }

    // Longest codes to the least frequent symbols.
    std::size_t next = 0;
    for (int l = kLimit; l > 0; --l) {
        for (std::uint32_t k = 0; k < count[l]; ++k) {
            lengths[symbols[next++]] = static_cast<std::uint8_t>(l);
        }
    }
    return n;
}

void makeCanonicalCodes(std::span<const std::uint8_t> lengths, std::span<std::uint16_t> codes) {
    std::array<std::uint32_t, format::kMaxCodeLength + 2> count{};
    for (std::uint8_t l : lengths) {
        count[l]++;
    }
    count[0] = 0;
    std::array<std::uint32_t, format::kMaxCodeLength + 2> next{};
    for (int l = 1; l <= format::kMaxCodeLength; ++l) {
        next[l + 1] = (next[l] + count[l]) << 1;
    }
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        codes[s] = lengths[s] != 0 ? static_cast<std::uint16_t>(next[lengths[s]]++) : 0;
    }
}

}  // namespace velmora::lh5
