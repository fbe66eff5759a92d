// The -lh5- encoder: hash-chain match finder with one-step lazy matching, one Huffman block per
// batch of codes.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "BitWriter.h"
#include "Huffman.h"
#include "Lh5Format.h"
#include "lh5/Lh5.h"

namespace velmora::lh5 {
namespace {

using namespace format;

// Codes per block: as many as the count field holds. Table text is uniform enough that larger
// blocks win by sending fewer trees.
constexpr std::size_t kBlockCodes = 0xFFFF;

// Chains link positions by their first four bytes, so that the search spends its steps on
// candidates that can beat three bytes; a small table keeps the latest position of each
// three-byte prefix for the three-byte matches.
constexpr int kHashBits = 15;
constexpr int kHash3Bits = 14;
constexpr std::uint32_t kWindowMask = static_cast<std::uint32_t>(kWindowSize - 1);
// How many earlier positions the match finder tries at most; a quarter of that when the match
// waiting for the lazy verdict is already good, which keeps texts full of short repeats fast.
constexpr int kMaxChain = 512;
constexpr int kGoodLength = 8;
// Estimated cost of a symbol the previous block did not use.
constexpr int kAbsentCodeBits = 16;

inline std::uint32_t hash3(const std::uint8_t* p) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    return (v * 2654435761u) >> (32 - kHash3Bits);
}

inline std::uint32_t hash4(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return (v * 2654435761u) >> (32 - kHashBits);
}

inline std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

class Encoder {
public:
    Encoder(std::span<const std::uint8_t> input, std::size_t max_size)
        : m_in(input.data()),
          m_size(static_cast<std::uint32_t>(input.size())),
          m_max_size(max_size),
          m_head(std::make_unique<std::uint32_t[]>(std::size_t{1} << kHashBits)),
          m_prev(std::make_unique<std::uint32_t[]>(kWindowSize)),
          m_head3(std::make_unique<std::uint32_t[]>(std::size_t{1} << kHash3Bits)),
          m_writer(m_out) {
        m_codes.reserve(kBlockCodes);
        m_out.reserve(std::min<std::size_t>(input.size() / 2 + 64, max_size));
    }

    // False as soon as the stream grows past the size limit.
    bool run();

    std::vector<std::uint8_t> take() { return std::move(m_out); }

private:
    // Positions are kept as position + 1, 0 meaning none.
    struct Candidates {
        std::uint32_t chain = 0;  // latest earlier position with the same four-byte hash
        std::uint32_t three = 0;  // latest earlier position with the same three-byte hash
    };

    // Enters `pos` (which has three bytes after it) into the tables.
    Candidates insert(std::uint32_t pos) {
        Candidates before;
        const std::uint32_t h3 = hash3(m_in + pos);
        before.three = m_head3[h3];
        m_head3[h3] = pos + 1;
        if (pos + 4 > m_size) {
            m_prev[pos & kWindowMask] = 0;
            return before;
        }
        const std::uint32_t h = hash4(m_in + pos);
        before.chain = m_head[h];
        m_prev[pos & kWindowMask] = before.chain;
        m_head[h] = pos + 1;
        return before;
    }
    void insertRange(std::uint32_t from, std::uint32_t to) {
        to = std::min(to, m_size >= kMinMatch ? m_size - kMinMatch + 1 : 0);
        for (std::uint32_t p = from; p < to; ++p) {
            insert(p);
        }
    }
    int longestMatch(std::uint32_t pos, Candidates candidates, int betterThan,
                     std::uint32_t& distance) const;
    bool threeWorthIt(std::uint32_t pos, std::uint32_t distance) const;

    void literal(std::uint8_t byte) {
        m_codes.push_back(byte);
        m_cfreq[byte]++;
        if (m_codes.size() == kBlockCodes) {
            flushBlock();
        }
    }
    void match(int length, std::uint32_t distance) {
        const std::uint32_t code = static_cast<std::uint32_t>(length - kMinMatch + 256);
        const std::uint32_t position = distance - 1;
        m_codes.push_back(code | (position << 16));
        m_cfreq[code]++;
        m_pfreq[positionClass(position)]++;
        if (m_codes.size() == kBlockCodes) {
            flushBlock();
        }
    }
    static int positionClass(std::uint32_t position) { return std::bit_width(position); }

    void flushBlock();
    void sendLengthCodeTree(std::span<const std::uint8_t> codeLengths);
    void writeTreeLengths(std::span<const std::uint8_t> lengths, int countBits, int specialIndex);
    void writeCodeLengths();

    const std::uint8_t* m_in;
    std::uint32_t m_size;
    std::size_t m_max_size;
    bool m_over = false;

    std::unique_ptr<std::uint32_t[]> m_head;
    std::unique_ptr<std::uint32_t[]> m_prev;
    std::unique_ptr<std::uint32_t[]> m_head3;
    bool m_have_costs = false;  // the code lengths below are those of a sent block

    std::vector<std::uint32_t> m_codes;  // literal, or length code | (distance - 1) << 16
    std::array<std::uint32_t, kNumCodes> m_cfreq{};
    std::array<std::uint32_t, kNumPositionCodes> m_pfreq{};

    std::array<std::uint8_t, kNumCodes> m_clen{};
    std::array<std::uint16_t, kNumCodes> m_ccode{};
    std::array<std::uint8_t, kNumLengthCodes> m_tlen{};
    std::array<std::uint16_t, kNumLengthCodes> m_tcode{};
    std::array<std::uint8_t, kNumPositionCodes> m_plen{};
    std::array<std::uint16_t, kNumPositionCodes> m_pcode{};

    std::vector<std::uint8_t> m_out;
    BitWriter m_writer;
};

// Match length of `there` against `here`, at most maxLength.
inline int matchLength(const std::uint8_t* there, const std::uint8_t* here, int maxLength) {
    int len = 0;
    if constexpr (std::endian::native == std::endian::little) {
        while (len + 8 <= maxLength) {
            const std::uint64_t diff = load64(there + len) ^ load64(here + len);
            if (diff != 0) {
                return len + std::countr_zero(diff) / 8;
            }
            len += 8;
        }
    }
    while (len < maxLength && there[len] == here[len]) {
        ++len;
    }
    return len;
}

// The longest match at `pos` that is longer than `betterThan`, or 0.
int Encoder::longestMatch(std::uint32_t pos, Candidates candidates, int betterThan,
                          std::uint32_t& distance) const {
    const int maxLength = static_cast<int>(std::min<std::uint32_t>(kMaxMatch, m_size - pos));
    if (maxLength <= betterThan) {
        return 0;
    }
    const std::uint32_t lowest =
        pos > kWindowSize ? pos - static_cast<std::uint32_t>(kWindowSize) : 0;
    const std::uint8_t* here = m_in + pos;
    int best = betterThan;

    if (best < kMinMatch && candidates.three != 0 && candidates.three - 1 >= lowest) {
        const std::uint32_t at = candidates.three - 1;
        const int len = matchLength(m_in + at, here, maxLength);
        if (len >= kMinMatch && (len > kMinMatch || threeWorthIt(pos, pos - at))) {
            best = len;
            distance = pos - at;
        }
    }

    std::uint32_t candidate = candidates.chain;
    int chain = betterThan >= kGoodLength ? kMaxChain / 4 : kMaxChain;
    for (; candidate != 0 && chain > 0 && best < maxLength; --chain) {
        const std::uint32_t at = candidate - 1;
        if (at < lowest) {
            break;
        }
        const std::uint8_t* there = m_in + at;
        // The byte that would make the match longer than the best decides most candidates.
        if (there[best] == here[best] && there[0] == here[0] && there[1] == here[1]) {
            const int len = matchLength(there, here, maxLength);
            if (len > best && (len > kMinMatch || threeWorthIt(pos, pos - at))) {
                best = len;
                distance = pos - at;
            }
        }
        const std::uint32_t next = m_prev[at & kWindowMask];
        if (next >= candidate) {
            break;  // the ring slot was reused by a newer position: the chain ends here
        }
        candidate = next;
    }
    return best > betterThan ? best : 0;
}

// A three-byte match far back can cost more bits than its three literals. The code lengths of
// the previous block tell which; the first block takes every match.
bool Encoder::threeWorthIt(std::uint32_t pos, std::uint32_t distance) const {
    if (!m_have_costs) {
        return true;
    }
    auto bits = [](std::uint8_t length) { return length != 0 ? int{length} : kAbsentCodeBits; };
    const int cls = positionClass(distance - 1);
    const int asMatch = bits(m_clen[256]) + bits(m_plen[cls]) + std::max(cls - 1, 0);
    const std::uint8_t* p = m_in + pos;
    const int asLiterals = bits(m_clen[p[0]]) + bits(m_clen[p[1]]) + bits(m_clen[p[2]]);
    return asMatch < asLiterals;
}

bool Encoder::run() {
    const std::uint32_t n = m_size;
    const std::uint32_t lastStart = n >= kMinMatch ? n - kMinMatch : 0;  // last pos with 3 bytes
    std::uint32_t pos = 0;
    bool pending = false;  // a match found at pos - 1 waits for the verdict of pos
    int pendingLength = 0;
    std::uint32_t pendingDistance = 0;

    while (pos < n && !m_over) {
        std::uint32_t dist = 0;
        int len = 0;
        if (n >= kMinMatch && pos <= lastStart) {
            const Candidates candidates = insert(pos);
            if (!pending || pendingLength < kMaxMatch) {
                len = longestMatch(pos, candidates, pending ? pendingLength : kMinMatch - 1, dist);
            }
        }
        if (pending) {
            if (len > pendingLength) {
                // The match one byte later is longer: the earlier byte goes as a literal.
                literal(m_in[pos - 1]);
                pendingLength = len;
                pendingDistance = dist;
                ++pos;
                continue;
            }
            match(pendingLength, pendingDistance);
            const std::uint32_t end = pos - 1 + static_cast<std::uint32_t>(pendingLength);
            insertRange(pos + 1, end);
            pos = end;
            pending = false;
            continue;
        }
        if (len >= kMinMatch) {
            if (len == kMaxMatch) {
                match(len, dist);
                insertRange(pos + 1, pos + kMaxMatch);
                pos += kMaxMatch;
                continue;
            }
            pending = true;
            pendingLength = len;
            pendingDistance = dist;
        } else {
            literal(m_in[pos]);
        }
        ++pos;
    }
    if (pending && !m_over) {
        match(pendingLength, pendingDistance);
    }
    if (!m_codes.empty() && !m_over) {
        flushBlock();
    }
    m_writer.finish();
    return !m_over && m_out.size() <= m_max_size;
}

void Encoder::sendLengthCodeTree(std::span<const std::uint8_t> codeLengths) {
    std::array<std::uint32_t, kNumLengthCodes> freq{};
    std::size_t n = codeLengths.size();
    while (n > 0 && codeLengths[n - 1] == 0) {
        --n;
    }
    for (std::size_t i = 0; i < n;) {
        const int k = codeLengths[i++];
        if (k != 0) {
            freq[k + 2]++;
            continue;
        }
        std::size_t run = 1;
        while (i < n && codeLengths[i] == 0) {
            ++i;
            ++run;
        }
        if (run <= 2) {
            freq[0] += static_cast<std::uint32_t>(run);
        } else if (run <= 18) {
            freq[1]++;
        } else if (run == 19) {
            freq[0]++;
            freq[1]++;
        } else {
            freq[2]++;
        }
    }
    makeCodeLengths(freq, m_tlen);
    makeCanonicalCodes(m_tlen, m_tcode);
    // A single code-length symbol is sent alone.
    std::size_t used = 0;
    int only = 0;
    for (int s = 0; s < kNumLengthCodes; ++s) {
        if (freq[s] != 0) {
            ++used;
            only = s;
        }
    }
    if (used < 2) {
        m_writer.put(kLengthCountBits, 0);
        m_writer.put(kLengthCountBits, static_cast<std::uint32_t>(only));
    } else {
        writeTreeLengths(m_tlen, kLengthCountBits, kLengthSpecialIndex);
    }
}

void Encoder::writeTreeLengths(std::span<const std::uint8_t> lengths, int countBits,
                               int specialIndex) {
    int n = static_cast<int>(lengths.size());
    while (n > 0 && lengths[n - 1] == 0) {
        --n;
    }
    m_writer.put(countBits, static_cast<std::uint32_t>(n));
    for (int i = 0; i < n;) {
        const int k = lengths[i++];
        if (k <= 6) {
            m_writer.put(3, static_cast<std::uint32_t>(k));
        } else {
            // 7 and up: 111, then one more 1 bit per step past 7, then a 0 bit.
            m_writer.put(k - 3, (std::uint32_t{1} << (k - 3)) - 2);
        }
        if (i == specialIndex) {
            while (i < 6 && lengths[i] == 0) {
                ++i;
            }
            m_writer.put(2, static_cast<std::uint32_t>((i - specialIndex) & 3));
        }
    }
}

void Encoder::writeCodeLengths() {
    int n = kNumCodes;
    while (n > 0 && m_clen[n - 1] == 0) {
        --n;
    }
    m_writer.put(kCodeCountBits, static_cast<std::uint32_t>(n));
    auto putTreeCode = [&](int s) { m_writer.put(m_tlen[s], m_tcode[s]); };
    for (int i = 0; i < n;) {
        const int k = m_clen[i++];
        if (k != 0) {
            putTreeCode(k + 2);
            continue;
        }
        int run = 1;
        while (i < n && m_clen[i] == 0) {
            ++i;
            ++run;
        }
        if (run <= 2) {
            for (int r = 0; r < run; ++r) {
                putTreeCode(0);
            }
        } else if (run <= 18) {
            putTreeCode(1);
            m_writer.put(4, static_cast<std::uint32_t>(run - 3));
        } else if (run == 19) {
            putTreeCode(0);
            putTreeCode(1);
            m_writer.put(4, 15);
        } else {
            putTreeCode(2);
            m_writer.put(kCodeCountBits, static_cast<std::uint32_t>(run - 20));
        }
    }
}

void Encoder::flushBlock() {
    m_writer.put(kBlockCountBits, static_cast<std::uint32_t>(m_codes.size()));

    const std::size_t charCodesUsed = makeCodeLengths(m_cfreq, m_clen);
    makeCanonicalCodes(m_clen, m_ccode);
    if (charCodesUsed >= 2) {
        sendLengthCodeTree(m_clen);
        writeCodeLengths();
    } else {
        const auto only = static_cast<std::uint32_t>(
            std::find_if(m_cfreq.begin(), m_cfreq.end(), [](auto f) { return f != 0; }) -
            m_cfreq.begin());
        m_writer.put(kLengthCountBits, 0);
        m_writer.put(kLengthCountBits, 0);
        m_writer.put(kCodeCountBits, 0);
        m_writer.put(kCodeCountBits, only);
    }

    const std::size_t positionCodesUsed = makeCodeLengths(m_pfreq, m_plen);
    makeCanonicalCodes(m_plen, m_pcode);
    if (positionCodesUsed >= 2) {
        writeTreeLengths(m_plen, kPositionCountBits, -1);
    } else {
        const auto it = std::find_if(m_pfreq.begin(), m_pfreq.end(), [](auto f) { return f != 0; });
        m_writer.put(kPositionCountBits, 0);
        m_writer.put(kPositionCountBits,
                     it == m_pfreq.end() ? 0 : static_cast<std::uint32_t>(it - m_pfreq.begin()));
    }

    for (const std::uint32_t entry : m_codes) {
        const std::uint32_t code = entry & 0xFFFF;
        m_writer.put(m_clen[code], m_ccode[code]);
        if (code >= 256) {
            const std::uint32_t position = entry >> 16;
            const int cls = positionClass(position);
            m_writer.put(m_plen[cls], m_pcode[cls]);
            if (cls > 1) {
                m_writer.put(cls - 1, position);  // the class's leading 1 bit is implied
            }
        }
    }

    m_have_costs = charCodesUsed >= 2;
    m_codes.clear();
    m_cfreq.fill(0);
    m_pfreq.fill(0);
    if (m_writer.size() > m_max_size) {
        m_over = true;
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> compress(std::span<const std::uint8_t> input,
                                                  std::size_t max_size) {
    if (input.size() > 0xFFFFFFFFu) {
        throw std::length_error("lh5: input too large");
    }
    Encoder encoder(input, max_size);
    if (!encoder.run()) {
        return std::nullopt;
    }
    return encoder.take();
}

std::vector<std::uint8_t> compress(std::span<const std::uint8_t> input) {
    return *compress(input, static_cast<std::size_t>(-1));
}

}  // namespace velmora::lh5
