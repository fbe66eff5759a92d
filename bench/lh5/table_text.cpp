/*
 * Builds deterministic quoted-CSV text from a small xorshift generator. make_table_text fills word
 * and code pools from the seeded Rng, then appends CRLF lines of fixed fields until the text
 * reaches the requested size. Every draw comes from that one Rng in a fixed order, so the output
 * depends only on the seed and that order, and any added or moved draw changes every byte after
 * it.
 */
#include "table_text.h"

#include <cstdint>
#include <vector>

namespace velmora::bench {
namespace {

// A small fixed generator: the text must be identical on every machine and library.
class Rng {
public:
    // Seed 0 still starts from state 1, since a zero xorshift state would stay zero.
    explicit Rng(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        // Three shift-xor steps on 64 bits; the result is bits 11 to 42 of the state.
        return static_cast<std::uint32_t>(m_state >> 11);
    }
    // n must be above zero, or the modulo divides by zero.
    std::size_t below(std::size_t n) { return next() % n; }
    // Skewed towards small indexes, as names and codes are in a real register.
    std::size_t skewed(std::size_t n) {
        const std::size_t a = below(n);
        // Picks a bound uniformly, then an index up to it, so index 0 is most likely: for n = 2 it
        // comes 3/4 of the time.
        return below(a + 1);
    }

private:
    std::uint64_t m_state;
};

std::string syllable(Rng& rng) {
    static const char vowels_after[] = "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9";
    static const char vowels_before[] = "\xE0\xE1\xE2\xE3\xE4";
    static const char tones[] = "\xE8\xE9\xEA\xEB";
    std::string s;
    // A byte from the 46 values 0xA1 to 0xCE; the optional last byte below comes from the same
    // range.
    const char consonant = static_cast<char>(0xA1 + rng.below(0xCE - 0xA1 + 1));
    // One time in three a vowels_before byte leads; otherwise a vowels_after byte follows three
    // times in four, so a syllable is 1 to 4 bytes.
    if (rng.below(3) == 0) {
        s += vowels_before[rng.below(5)];
        s += consonant;
    } else {
        s += consonant;
        if (rng.below(4) != 0) {
            s += vowels_after[rng.below(10)];
        }
    }
    if (rng.below(3) == 0) {
        s += tones[rng.below(4)];
    }
    if (rng.below(2) == 0) {
        s += static_cast<char>(0xA1 + rng.below(0xCE - 0xA1 + 1));
    }
    return s;
}

std::vector<std::string> word_pool(Rng& rng, std::size_t count, int min_syl, int max_syl) {
    std::vector<std::string> pool;
    for (std::size_t i = 0; i < count; ++i) {
        std::string w;
        // The syllable count is uniform in [min_syl, max_syl]; words may repeat within a pool.
        const int n = min_syl + static_cast<int>(rng.below(max_syl - min_syl + 1));
        for (int k = 0; k < n; ++k) {
            w += syllable(rng);
        }
        pool.push_back(w);
    }
    return pool;
}

std::string digits(Rng& rng, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += static_cast<char>('0' + rng.below(10));
    }
    return s;
}

std::string two(std::size_t v) {
    // Two digits with a leading zero, 7 giving "07"; v must be below 100.
    return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

std::string date_be(Rng& rng, int from_year, int years) {
    // Days stop at 28 so every month is valid; date_be(rng, 2566, 2) gives year 2566 or 2567.
    return two(1 + rng.below(28)) + "/" + two(1 + rng.below(12)) + "/" +
           std::to_string(from_year + static_cast<int>(rng.below(years)));
}

void field(std::string& line, const std::string& value) {
    if (!line.empty()) {
        line += ',';
    }
    line += '"';
    line += value;
    line += '"';
}

}  // namespace

std::string make_table_text(std::size_t size, unsigned seed) {
    Rng rng(seed);
    const auto first_names = word_pool(rng, 1500, 1, 3);
    const auto last_names = word_pool(rng, 4000, 2, 4);
    const auto villages = word_pool(rng, 300, 2, 3);
    const auto staff = word_pool(rng, 40, 2, 3);
    const auto remarks = word_pool(rng, 60, 3, 6);
    const char* titles[] = {"\xB9\xD2\xA7", "\xB9\xD2\xA7\xCA\xD2\xC7"};  // nang, nang sao
    const char* results[] = {"NILM", "ASC-US", "LSIL", "HSIL", "ASC-H", "AGC", "UNSAT"};
    std::vector<std::string> units;
    for (int i = 0; i < 40; ++i) {
        units.push_back(digits(rng, 5));
    }
    std::vector<std::string> areas;
    for (int i = 0; i < 250; ++i) {
        areas.push_back(digits(rng, 6));
    }

    std::string text;
    // The loop ends with the first line that makes text reach size, so the result overshoots it by
    // part of one line.
    text.reserve(size + 512);
    for (std::size_t row = 1; text.size() < size; ++row) {
        std::string line;
        const std::string& unit = units[rng.skewed(units.size())];
        std::string counter = std::to_string(row);
        // Record number: unit, "-1-", then the row counter zero-padded to 8 digits, so unit 12345
        // and row 42 give 12345-1-00000042.
        field(line, unit + "-1-" + std::string(8 - counter.size(), '0') + counter);
        field(line, digits(rng, 13));
        field(line, titles[rng.below(10) == 0 ? 1 : 0]);
        field(line, first_names[rng.skewed(first_names.size())]);
        field(line, last_names[rng.skewed(last_names.size())]);
        field(line, date_be(rng, 2500, 40));
        field(line, std::to_string(30 + rng.below(31)));
        field(line, std::to_string(1 + rng.below(250)) + "/" + std::to_string(1 + rng.below(9)));
        field(line, "\xCB\xC1\xD9\xE8 " + std::to_string(1 + rng.below(15)) + " " +
                        villages[rng.skewed(villages.size())]);
        field(line, areas[rng.skewed(areas.size())]);
        field(line, unit);
        field(line, date_be(rng, 2566, 2));
        field(line, staff[rng.below(staff.size())] + " " + staff[rng.below(staff.size())]);
        field(line, std::to_string(rng.below(4)));
        field(line, results[rng.skewed(7)]);
        // One row in five has a remark; the rest get an empty quoted field.
        field(line, rng.below(5) == 0 ? remarks[rng.skewed(remarks.size())] : "");
        field(line, date_be(rng, 2566, 2) + " " + two(rng.below(24)) + ":" + two(rng.below(60)));
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace velmora::bench
