// The -lh5- decoder. Every table read from the stream is checked before use, and every count is
// checked against the room it fills, so a hostile stream ends in DecodeError and nothing worse.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BitReader.h"
#include "Lh5Format.h"
#include "lh5/Lh5.h"

namespace velmora::lh5 {
namespace {

using namespace format;

[[noreturn]] void fail(const char* what) {
    throw DecodeError(std::string("lh5: ") + what);
}

// Canonical Huffman decoding: codes up to kPrimaryBits long straight from one table, longer ones
// (rare) by their first code per length.
template <int kPrimaryBits, int kSymbols>
class DecodeTable {
public:
    // A tree of one symbol: it takes no bits at all.
    void setSingle(int symbol) {
        if (symbol >= kSymbols) {
            fail("single code out of range");
        }
        m_primary.fill(entry(symbol, 0));
        m_count.fill(0);
    }

    void build(std::span<const std::uint8_t> lengths) {
        m_count.fill(0);
        for (std::uint8_t l : lengths) {
            m_count[l]++;
        }
        m_count[0] = 0;
        // Over-subscribed lengths describe no code at all. An incomplete code is accepted: some
        // encoders send one, and its unused codes fail only if they occur.
        std::int64_t room = 1;
        for (int l = 1; l <= kMaxCodeLength; ++l) {
            room = (room << 1) - m_count[l];
            if (room < 0) {
                fail("over-subscribed code table");
            }
        }
        std::array<std::uint32_t, kMaxCodeLength + 2> next{};
        std::uint16_t offset = 0;
        for (int l = 1; l <= kMaxCodeLength; ++l) {
            m_first[l] = next[l];
            m_offset[l] = offset;
            offset = static_cast<std::uint16_t>(offset + m_count[l]);
            next[l + 1] = (next[l] + m_count[l]) << 1;
        }
        m_primary.fill(0);
        std::array<std::uint16_t, kMaxCodeLength + 1> placed{};
        for (int s = 0; s < static_cast<int>(lengths.size()); ++s) {
            const int l = lengths[s];
            if (l == 0) {
                continue;
            }
            const std::uint32_t code = m_first[l] + placed[l];
            m_sorted[m_offset[l] + placed[l]] = static_cast<std::uint16_t>(s);
            placed[l]++;
            if (l <= kPrimaryBits) {
                const std::uint32_t from = code << (kPrimaryBits - l);
                const std::uint32_t n = std::uint32_t{1} << (kPrimaryBits - l);
                std::fill_n(m_primary.begin() + from, n, entry(s, l));
            } else {
                m_primary[code >> (l - kPrimaryBits)] = kLong;
            }
        }
    }

    // Needs 16 bits in the reader.
    int decode(BitReader& in) const {
        const std::uint16_t e = m_primary[in.peek(kPrimaryBits)];
        if (e & kValid) {
            in.skip((e >> 10) & 31);
            return e & 0x3FF;
        }
        if (e == kLong) {
            const std::uint32_t bits = in.peek(kMaxCodeLength);
            for (int l = kPrimaryBits + 1; l <= kMaxCodeLength; ++l) {
                const std::uint32_t index = (bits >> (kMaxCodeLength - l)) - m_first[l];
                if (index < m_count[l]) {
                    in.skip(l);
                    return m_sorted[m_offset[l] + index];
                }
            }
        }
        fail("code not in table");
    }

private:
    static constexpr std::uint16_t kValid = 0x8000;
    static constexpr std::uint16_t kLong = 0x7FFF;
    static constexpr std::uint16_t entry(int symbol, int length) {
        return static_cast<std::uint16_t>(kValid | (length << 10) | symbol);
    }

    std::array<std::uint16_t, std::size_t{1} << kPrimaryBits> m_primary{};
    std::array<std::uint32_t, kMaxCodeLength + 2> m_count{};
    std::array<std::uint32_t, kMaxCodeLength + 2> m_first{};
    std::array<std::uint16_t, kMaxCodeLength + 2> m_offset{};
    std::array<std::uint16_t, kSymbols> m_sorted{};
};

using LengthTable = DecodeTable<8, kNumLengthCodes>;
using CodeTable = DecodeTable<12, kNumCodes>;
using PositionTable = DecodeTable<8, kNumPositionCodes>;

// Lengths of the code-length tree or of the position tree.
template <typename Table, int kSymbols>
void readTreeLengths(BitReader& in, Table& table, int countBits, int specialIndex) {
    const int n = static_cast<int>(in.get(countBits));
    if (n == 0) {
        table.setSingle(static_cast<int>(in.get(countBits)));
        return;
    }
    if (n > kSymbols) {
        fail("too many code lengths");
    }
    std::array<std::uint8_t, kSymbols> lengths{};
    for (int i = 0; i < n;) {
        in.refill();
        int length = static_cast<int>(in.peek(3));
        if (length == 7) {
            // 7 and up: one more for every 1 bit after the first three, ended by a 0 bit.
            const std::uint32_t bits = in.peek(16);
            for (std::uint32_t mask = 1u << 12; bits & mask; mask >>= 1) {
                if (++length > kMaxCodeLength) {
                    fail("code length over 16 bits");
                }
            }
            in.skip(length - 3);
        } else {
            in.skip(3);
        }
        lengths[i++] = static_cast<std::uint8_t>(length);
        if (i == specialIndex) {
            const int zeros = static_cast<int>(in.get(2));
            if (i + zeros > kSymbols) {
                fail("too many code lengths");
            }
            i += zeros;  // already zero
        }
    }
    table.build(lengths);
}

void readCodeLengths(BitReader& in, const LengthTable& lengthTable, CodeTable& table) {
    const int n = static_cast<int>(in.get(kCodeCountBits));
    if (n == 0) {
        table.setSingle(static_cast<int>(in.get(kCodeCountBits)));
        return;
    }
    if (n > kNumCodes) {
        fail("too many code lengths");
    }
    std::array<std::uint8_t, kNumCodes> lengths{};
    for (int i = 0; i < n;) {
        in.refill();
        const int c = lengthTable.decode(in);
        if (c > 2) {
            lengths[i++] = static_cast<std::uint8_t>(c - 2);
            continue;
        }
        const int zeros = c == 0   ? 1
                          : c == 1 ? static_cast<int>(in.get(4)) + 3
                                   : static_cast<int>(in.get(kCodeCountBits)) + 20;
        if (i + zeros > kNumCodes) {
            fail("run of zero lengths past the end");
        }
        i += zeros;
    }
    table.build(lengths);
}

}  // namespace

// The history the matches copy from sits in front of the piece being made: a window of blanks at
// first (the window starts out filled with them), then the last window's worth of text.
struct Expander::State {
    static constexpr std::size_t kPiece = std::size_t{1} << 16;
    // A match is copied eight bytes at a time and may run that far past its end.
    static constexpr std::size_t kSlack = kMaxMatch + 16;

    State(BitReader::Source source, std::uint64_t size)
        : in(std::move(source)),
          size(size),
          out(kWindowSize + kPiece + kSlack, kInitialWindowByte) {}

    BitReader in;
    std::uint64_t size;
    std::uint64_t produced = 0;
    std::vector<std::uint8_t> out;
    std::size_t pos = kWindowSize;  // where the next byte of text goes in `out`
    std::uint32_t leftInBlock = 0;
    LengthTable lengthTable;
    CodeTable codeTable;
    PositionTable positionTable;
};

Expander::Expander(Source source, std::uint64_t size)
    : m(std::make_unique<State>(std::move(source), size)) {}

Expander::~Expander() = default;

std::uint64_t Expander::produced() const {
    return m->produced;
}

std::span<const std::uint8_t> Expander::next() {
    State& s = *m;
    if (s.produced == s.size) {
        return {};
    }
    if (s.pos > kWindowSize) {
        // The last window of text stays behind as the history of the next piece.
        std::memmove(s.out.data(), s.out.data() + s.pos - kWindowSize, kWindowSize);
        s.pos = kWindowSize;
    }
    BitReader& in = s.in;
    std::uint8_t* const dst = s.out.data();
    const std::size_t start = s.pos;
    std::size_t pos = s.pos;
    // Bytes of text this piece may still take: the rest of the text, at most a piece.
    const std::uint64_t room = std::min<std::uint64_t>(s.size - s.produced, State::kPiece);
    const std::size_t end = start + static_cast<std::size_t>(room);
    while (pos < end) {
        if (s.leftInBlock == 0) {
            if (in.overrun()) {
                fail("stream ends early");
            }
            // A count of 0 is an empty block with trees of its own, as other readers take it;
            // each one consumes input, so a run of them ends at the overrun check.
            s.leftInBlock = in.get(kBlockCountBits);
            readTreeLengths<LengthTable, kNumLengthCodes>(in, s.lengthTable, kLengthCountBits,
                                                          kLengthSpecialIndex);
            readCodeLengths(in, s.lengthTable, s.codeTable);
            readTreeLengths<PositionTable, kNumPositionCodes>(in, s.positionTable,
                                                              kPositionCountBits, -1);
            continue;
        }
        --s.leftInBlock;
        in.refill();  // 56 bits cover a code (16), a position class (16) and its extra bits (12)
        const int c = s.codeTable.decode(in);
        if (c < 256) {
            dst[pos++] = static_cast<std::uint8_t>(c);
            continue;
        }
        std::size_t length = static_cast<std::size_t>(c - 256 + kMinMatch);
        const int cls = s.positionTable.decode(in);
        std::size_t distance = 1;
        if (cls > 0) {
            const int extra = cls - 1;
            distance += (std::size_t{1} << extra) + (extra ? in.peek(extra) : 0);
            in.skip(extra);
        }
        // A match may end this piece past `end` (the slack holds it), never past the text.
        length = std::min<std::uint64_t>(length, s.size - s.produced - (pos - start));
        // Distances reach at most one window back, which the history always holds.
        std::uint8_t* to = dst + pos;
        const std::uint8_t* from = to - distance;
        if (distance >= 8) {
            for (std::size_t k = 0; k < length; k += 8) {
                std::memcpy(to + k, from + k, 8);
            }
        } else {
            for (std::size_t k = 0; k < length; ++k) {
                to[k] = from[k];
            }
        }
        pos += length;
    }
    s.pos = pos;
    s.produced += pos - start;
    if (s.produced == s.size && in.overrun()) {
        fail("stream ends early");
    }
    return {dst + start, pos - start};
}

std::vector<std::uint8_t> expand(std::span<const std::uint8_t> stream, std::size_t size) {
    std::size_t offset = 0;
    Expander expander(
        [stream, &offset](std::uint8_t* buffer, std::size_t capacity) {
            const std::size_t n = std::min(capacity, stream.size() - offset);
            std::memcpy(buffer, stream.data() + offset, n);
            offset += n;
            return n;
        },
        size);
    std::vector<std::uint8_t> text;
    // Grows with what the stream really delivers, so a lying size costs nothing up front.
    text.reserve(std::min(size, std::max<std::size_t>(std::size_t{1} << 16, stream.size() * 4)));
    for (std::span<const std::uint8_t> piece = expander.next(); !piece.empty();
         piece = expander.next()) {
        text.insert(text.end(), piece.begin(), piece.end());
    }
    return text;
}

}  // namespace velmora::lh5
