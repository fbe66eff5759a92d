// The -lh5- codec on its own: round trips, the size limit, hand-made streams for the reading
// rules, and malformed input.
#include <gtest/gtest.h>

#include <numeric>

#include "Huffman.h"
#include "lh5/Lh5.h"
#include "test_texts.h"

namespace velmora::test {
namespace {

using lh5::compress;
using lh5::DecodeError;
using lh5::expand;

// The unit is appended until the buffer reaches at least size, and then the buffer is cut back.
// For a 3-byte unit and a size of 100000, 33334 copies give 100002 bytes, and the last two bytes
// are dropped.
Bytes repeated(const std::string& unit, std::size_t size) {
    Bytes b;
    while (b.size() < size) {
        b.insert(b.end(), unit.begin(), unit.end());
    }
    b.resize(size);
    return b;
}

// The same 300 random bytes again `gap` bytes later: a match at exactly that distance.
Bytes repeat_at_distance(std::size_t gap) {
    // The gap must be at least 300, or gap - 300 wraps around. The second copy starts at index
    // gap, which makes the match distance exactly gap. Different seeds keep the filler from
    // repeating the head.
    Bytes b = random_bytes(300, 5);
    Bytes filler = random_bytes(gap - 300, 6);
    // The head is copied first, because inserting b's own range into b could invalidate the
    // iterators being read.
    Bytes head = b;
    b.insert(b.end(), filler.begin(), filler.end());
    b.insert(b.end(), head.begin(), head.end());
    return b;
}

TEST(Lh5RoundTrip, ExpandsToTheSameBytes) {
    const struct {
        const char* name;
        Bytes text;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"20 bytes", bytes_of("\"0001\",\"\xca\xc1\xca\xd8\xa2\"\r\n12")},
        {"21 bytes", bytes_of("aaaaaaaaaaaaaaaaaaaaa")},
        {"incompressible", random_bytes(70000, 1)},
        {"one byte repeated (longest matches at distance 1)", Bytes(300000, 0x20)},
        {"short period", repeated("\xa1\xa2\xa3", 100000)},
        {"257 bytes: one byte past the longest match", Bytes(257, 'x')},
        {"match exactly one window back", repeat_at_distance(8192)},
        {"match one byte beyond the window", repeat_at_distance(8193)},
        {"Thai table rows over several blocks", thai_rows(600000)},
        {"code lengths that need limiting", fibonacci_text()},
    };
    // Each case is compressed and then expanded to its known size. SCOPED_TRACE names the case
    // that fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes packed = compress(c.text);
        EXPECT_EQ(expand(packed, c.text.size()), c.text);
    }
}

TEST(Lh5RoundTrip, RepetitiveTextShrinksAndRandomTextBarelyGrows) {
    const Bytes same(1 << 20, 'a');
    // The input is 1048576 bytes, which is 4096 matches of 256 bytes.
    EXPECT_LT(compress(same).size(), 1200u);  // 4096 matches of 256 bytes, ~2 bits each
    const Bytes rows = thai_rows(200000);
    // The table rows must shrink below 60%, and the noise may grow by less than 2% (under 102000
    // bytes).
    EXPECT_LT(compress(rows).size(), rows.size() * 6 / 10);
    const Bytes noise = random_bytes(100000, 2);
    EXPECT_LT(compress(noise).size(), noise.size() + noise.size() / 50);
}

TEST(Lh5RoundTrip, ExpandStopsAtTheRequestedSize) {
    const Bytes text = thai_rows(50000);
    Bytes packed = compress(text);
    // Asking for 12345 bytes must yield exactly that prefix. After that, four trailing junk bytes
    // must not disturb a full expansion.
    const Bytes prefix(text.begin(), text.begin() + 12345);
    EXPECT_EQ(expand(packed, prefix.size()), prefix);
    packed.insert(packed.end(), {0xDE, 0xAD, 0xBE, 0xEF});  // bytes after the stream
    EXPECT_EQ(expand(packed, text.size()), text);
}

// The stream may come a byte at a time and the text go out in pieces: the pieces join to the
// text, whatever falls on a piece's edge (a match that reaches back into the last piece, a code
// cut between two reads of the stream).
TEST(Lh5Expander, PullsTheStreamAndGivesTheTextInPieces) {
    for (const Bytes& text : {thai_rows(700000), Bytes(300000, 0x20), random_bytes(150000, 4)}) {
        const Bytes packed = compress(text);
        std::size_t at = 0;
        std::size_t reads = 0;
        lh5::Expander expander(
            [&](std::uint8_t* buffer, std::size_t capacity) -> std::size_t {
                ++reads;
                if (at == packed.size() || capacity == 0) {
                    return 0;
                }
                buffer[0] = packed[at++];
                return 1;
            },
            text.size());
        Bytes joined;
        std::size_t pieces = 0;
        for (auto piece = expander.next(); !piece.empty(); piece = expander.next()) {
            // No piece may exceed 65536 + 256 = 65792 bytes.
            EXPECT_LE(piece.size(), (std::size_t{1} << 16) + 256);
            joined.insert(joined.end(), piece.begin(), piece.end());
            ++pieces;
        }
        EXPECT_EQ(joined, text);
        EXPECT_EQ(expander.produced(), text.size());
        // For 700000 bytes, at least 700000 >> 16 = 10 pieces are expected.
        EXPECT_GE(pieces, text.size() >> 16);
        EXPECT_GE(reads, packed.size());

        // Cut short, the stream fails at the piece that needs what is missing.
        const Bytes half(packed.begin(), packed.begin() + packed.size() / 2);
        std::size_t from = 0;
        lh5::Expander cut(
            [&](std::uint8_t* buffer, std::size_t capacity) {
                const std::size_t n = std::min(capacity, half.size() - from);
                std::copy_n(half.begin() + from, n, buffer);
                from += n;
                return n;
            },
            text.size());
        std::size_t given = 0;
        // The pieces are counted inside the lambda, so given keeps what arrived before DecodeError
        // was thrown.
        const auto readAll = [&] {
            for (auto piece = cut.next(); !piece.empty(); piece = cut.next()) {
                given += piece.size();
            }
        };
        EXPECT_THROW(readAll(), DecodeError);
        EXPECT_LT(given, text.size());
    }
}

TEST(Lh5Compress, SizeLimitIsInclusive) {
    const Bytes text = thai_rows(150000);
    const Bytes full = compress(text);
    // The limit is checked against the full size. A limit equal to that size must still succeed
    // with identical bytes, while one byte less must give no value.
    const auto at_limit = compress(text, full.size());
    ASSERT_TRUE(at_limit.has_value());
    EXPECT_EQ(*at_limit, full);
    EXPECT_FALSE(compress(text, full.size() - 1).has_value());
    EXPECT_FALSE(compress(text, 1000).has_value());
}

TEST(Lh5Huffman, LimitsCodeLengthsTo16BitsAndKeepsTheCodeComplete) {
    // Fibonacci frequencies make a Huffman tree 29 levels deep.
    std::vector<std::uint32_t> freqs(30);
    // The frequencies 1, 1, 2, 3, 5, … run over 30 symbols, and the largest is 832040.
    freqs[0] = freqs[1] = 1;
    for (std::size_t i = 2; i < freqs.size(); ++i) {
        freqs[i] = freqs[i - 1] + freqs[i - 2];
    }
    freqs.push_back(0);  // an unused symbol gets no code
    std::vector<std::uint8_t> lengths(freqs.size());
    // makeCodeLengths is expected to return 30, the number of symbols with a nonzero frequency,
    // while the zero-frequency 31st gets length 0.
    EXPECT_EQ(lh5::makeCodeLengths(freqs, lengths), 30u);
    std::uint64_t kraft = 0;
    for (std::size_t s = 0; s < 30; ++s) {
        ASSERT_GE(lengths[s], 1);
        ASSERT_LE(lengths[s], 16);
        // Each length L adds 2^(16-L). A complete prefix code sums to exactly 2^16, just as two
        // 1-bit codes give 2^15 + 2^15.
        kraft += std::uint64_t{1} << (16 - lengths[s]);
    }
    EXPECT_EQ(kraft, 1u << 16);
    EXPECT_EQ(lengths.back(), 0);
    EXPECT_GE(lengths[0], lengths[29]);  // rarer symbols never get shorter codes
}

TEST(Lh5Expand, WindowStartsFilledWithBlanks) {
    // The match copies from before the first output byte, and those window positions read as
    // blanks.
    EXPECT_EQ(string_of(expand(literal_then_match_reaching_before_start(), 4)), "x  x");

    // Trees of one symbol take no bits: a single code "length 5 from distance 4".
    Bits b;
    // The fields are: one code in the block, a lone code-length symbol 0, and a lone
    // literal-and-length symbol 258 = 256 + 5 - 3, meaning length 5. Then come the lone position
    // class 2 and its one extra bit 1, which give the distance of four. The 5-byte copy overlaps
    // itself and reads only blanks.
    b.put(16, 1).put(5, 0).put(5, 0).put(9, 0).put(9, 256 + 5 - 3).put(4, 0).put(4, 2).put(1, 1);
    EXPECT_EQ(string_of(expand(b.bytes(), 5)), "     ");
}

TEST(Lh5Expand, RejectsMalformedStreams) {
    const struct {
        const char* name;
        Bits bits;
        std::size_t size;
    } cases[] = {
        {"nothing at all", Bits(), 1},
        {"code-length tree of 20 symbols", Bits().put(16, 1).put(5, 20).put(32, 0), 1},
        {"single code-length symbol 19", Bits().put(16, 1).put(5, 0).put(5, 19).put(32, 0), 1},
        {"code-length over 16 bits",
         Bits().put(16, 1).put(5, 1).put(3, 7).put(10, 0x3FF).put(32, 0), 1},
        {"over-subscribed code-length tree",
         Bits().put(16, 1).put(5, 3).put(3, 1).put(3, 1).put(3, 1).put(2, 0).put(32, 0), 1},
        {"511 literal-and-length codes",
         Bits().put(16, 1).put(5, 0).put(5, 3).put(9, 511).put(32, 0), 1},
        {"single literal-and-length code 510",
         Bits().put(16, 1).put(5, 0).put(5, 0).put(9, 0).put(9, 510).put(32, 0), 1},
        {"run of zero lengths past code 510",
         Bits().put(16, 1).put(5, 0).put(5, 2).put(9, 300).put(9, 511).put(32, 0), 1},
        {"position tree of 15 classes",
         Bits().put(16, 1).put(5, 0).put(5, 0).put(9, 0).put(9, 65).put(4, 15).put(64, 0), 1},
        {"single position class 14",
         Bits().put(16, 1).put(5, 0).put(5, 0).put(9, 0).put(9, 300).put(4, 0).put(4, 14).put(8, 0),
         5},
        {"code the table does not hold",  // one literal with a 1-bit code: code 1 is unused
         Bits().put(16, 1).put(5, 0).put(5, 3).put(9, 1).put(4, 0).put(4, 0).put(1, 1).put(32, 0),
         1},
        {"empty blocks until the input runs out", Bits().put(64, 0), 1},
    };
    // Each case must throw DecodeError rather than return bytes or fail some other way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(expand(c.bits.bytes(), c.size), DecodeError);
    }
}

TEST(Lh5Expand, EveryTruncationFails) {
    for (const Bytes& text : {thai_rows(3000), random_bytes(2000, 3)}) {
        const Bytes packed = compress(text);
        // Every proper prefix is tried, including the empty one at cut 0.
        for (std::size_t cut = 0; cut < packed.size(); ++cut) {
            const Bytes prefix(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_THROW(expand(prefix, text.size()), DecodeError) << "cut at " << cut;
        }
    }
}

TEST(Lh5Expand, CorruptedStreamsFailCleanlyOrKeepTheSize) {
    // Run under the sanitizer build this also proves that no corruption reads or writes out of
    // bounds.
    const Bytes text = thai_rows(20000);
    const Bytes packed = compress(text);
    std::uint64_t state = 99;
    int failures = 0;
    // The seed is fixed, so the same 3000 corruptions are made on every run. Each round flips 1 to
    // 4 bits, cycling with the round number.
    for (int round = 0; round < 3000; ++round) {
        Bytes bad = packed;
        const int flips = 1 + round % 4;
        for (int f = 0; f < flips; ++f) {
            // This linear congruential step advances the state, which then picks both the byte and
            // the bit to flip.
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            // The byte position is limited to the first 64 + round bytes. Round 0 therefore only
            // touches bytes 0 to 63, and the reach widens as the rounds go on.
            const std::size_t at = (state >> 20) % std::min<std::size_t>(bad.size(), 64 + round);
            bad[at] ^= static_cast<std::uint8_t>(1u << ((state >> 8) % 8));
        }
        try {
            // A corrupted stream may either throw DecodeError or return exactly the requested
            // size. Any other exception fails the test.
            EXPECT_EQ(expand(bad, text.size()).size(), text.size());
        } catch (const DecodeError&) {
            ++failures;
        }
    }
    // At least one corruption must be detected, so the check above cannot pass simply because
    // every stream decoded.
    EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace velmora::test
