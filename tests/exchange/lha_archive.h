// LHA archive headers for the codec tests: reading members of archives made by a standard
// archiver, wrapping our own streams so that a standard archiver can expand them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

struct LhaMember {
    std::string method;  // "-lh5-", "-lh0-", ...
    std::vector<std::uint8_t> data;
    std::size_t original_size = 0;
    std::uint16_t crc = 0;
};

// The first member of a level-0, -1 or -2 archive; throws std::runtime_error if it is not one.
LhaMember read_first_member(const std::vector<std::uint8_t>& archive);

// CRC-16 of LHA (polynomial 0xA001, reflected, start 0).
std::uint16_t lha_crc16(const std::vector<std::uint8_t>& bytes);

// A level-0 archive holding one -lh5- member "data.txt" with `stream` as its data.
std::vector<std::uint8_t> level0_archive(const std::vector<std::uint8_t>& stream,
                                         const std::vector<std::uint8_t>& original);

// What `lha pq ARCHIVE` prints (the member expanded by the installed LHA tool), or nullopt when
// no `lha` is installed. Throws when lha runs but fails.
std::optional<std::vector<std::uint8_t>> expand_with_lha(const std::filesystem::path& archive);

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace velmora::test
