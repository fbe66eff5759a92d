/*
 * Reads the first member out of an LHA archive and builds one-member level-0 archives, so the
 * codec tests can feed archiver-made streams to lh5::expand and hand our own streams to an
 * installed lha. read_first_member uses the header level to find where the packed data starts and
 * how long it is. level0_archive writes the same fields back in level-0 form, with a header
 * checksum and the CRC of the expanded text. expand_with_lha runs the external tool on such a file
 * and collects its output. Every multi-byte header field is little-endian, read by le and written
 * by put_le.
 */
#include "lha_archive.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmora::test {

namespace {

// Assembles from the highest byte down, so the bytes 0x34 0x12 give 0x1234. A field running past
// the end throws, which is how a truncated header is reported.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    if (at + bytes > b.size()) {
        throw std::runtime_error("LHA header cut short");
    }
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b[at + i];
    }
    return v;
}

// Low byte first, keeping only `bytes` bytes of v: put_le(b, 0x12345, 2) appends 0x45 0x23.
void put_le(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

}  // namespace

LhaMember read_first_member(const std::vector<std::uint8_t>& a) {
    // 22 bytes cover the fixed fields read before the level branch, up to the level byte at 20 and
    // the name length at 21.
    if (a.size() < 22) {
        throw std::runtime_error("not an LHA archive");
    }
    LhaMember m;
    m.method.assign(a.begin() + 2, a.begin() + 7);
    // This is the stored data size; for level 1 the extended headers are subtracted from it below.
    std::size_t packed = le(a, 7, 4);
    m.original_size = le(a, 11, 4);
    const int level = a[20];
    std::size_t data_at = 0;
    if (level == 0 || level == 1) {
        const std::size_t name_len = a[21];
        // In levels 0 and 1 the CRC follows the name: a name length of 8 puts it at 22 + 8 = 30.
        m.crc = static_cast<std::uint16_t>(le(a, 22 + name_len, 2));
        // Byte 0 counts the header without its first two bytes, so the data starts at a[0] + 2.
        data_at = std::size_t{a[0]} + 2;
        if (level == 1) {
            // Extended headers follow the base header and count in the packed size.
            std::size_t next = le(a, data_at - 2, 2);
            while (next != 0) {
                packed -= next;
                data_at += next;
                next = le(a, data_at - 2, 2);
            }
        }
    } else if (level == 2) {
        m.crc = static_cast<std::uint16_t>(le(a, 21, 2));
        // A level-2 header keeps its full size in its first two bytes, so this is already the data
        // offset.
        data_at = le(a, 0, 2);
    } else {
        throw std::runtime_error("unknown LHA header level");
    }
    // Only the first member is sliced out; whatever follows it is ignored.
    if (data_at + packed > a.size()) {
        throw std::runtime_error("LHA member cut short");
    }
    m.data.assign(a.begin() + static_cast<std::ptrdiff_t>(data_at),
                  a.begin() + static_cast<std::ptrdiff_t>(data_at + packed));
    return m;
}

std::uint16_t lha_crc16(const std::vector<std::uint8_t>& bytes) {
    // Each byte is XORed into the low end, followed by eight shift steps that fold in 0xA001
    // whenever a 1 bit drops out; empty input gives 0.
    std::uint16_t crc = 0;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) {
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

std::vector<std::uint8_t> level0_archive(const std::vector<std::uint8_t>& stream,
                                         const std::vector<std::uint8_t>& original) {
    // The name length is stored in a single byte, and the header offsets depend on it.
    const std::string name = "data.txt";
    std::vector<std::uint8_t> body;
    for (char c : std::string("-lh5-")) {
        body.push_back(static_cast<std::uint8_t>(c));
    }
    put_le(body, static_cast<std::uint32_t>(stream.size()), 4);
    put_le(body, static_cast<std::uint32_t>(original.size()), 4);
    put_le(body, 0x5A210000, 4);  // 2025-01-01 00:00 as an MS-DOS time stamp
    body.push_back(0x20);         // archive attribute
    body.push_back(0);            // header level
    body.push_back(static_cast<std::uint8_t>(name.size()));
    body.insert(body.end(), name.begin(), name.end());
    // The CRC covers the original text, not the packed stream, which matches how the interop test
    // checks lha_crc16(expanded) against a member's crc.
    put_le(body, lha_crc16(original), 2);

    // The checksum is the sum modulo 256 of every body byte, from the method onwards; the size and
    // checksum bytes themselves are left out.
    std::uint8_t sum = 0;
    for (std::uint8_t b : body) {
        sum = static_cast<std::uint8_t>(sum + b);
    }
    std::vector<std::uint8_t> archive;
    archive.reserve(2 + body.size() + stream.size() + 1);
    // The size byte counts only the body: 5+4+4+4+1+1+1+8+2 = 30, so read_first_member finds the
    // data at 30 + 2 = 32.
    archive.push_back(static_cast<std::uint8_t>(body.size()));
    archive.push_back(sum);
    archive.insert(archive.end(), body.begin(), body.end());
    archive.insert(archive.end(), stream.begin(), stream.end());
    // A zero where the next header size would be marks the end.
    archive.push_back(0);  // end of archive
    return archive;
}

std::optional<std::vector<std::uint8_t>> expand_with_lha(const std::filesystem::path& archive) {
    // Asks the shell whether lha is on the PATH; any nonzero result, a missing shell included,
    // gives nullopt, so callers skip instead of failing.
    if (std::system("command -v lha >/dev/null 2>&1") != 0) {
        return std::nullopt;
    }
    // Quoting the path keeps spaces in it intact, and dropping stderr leaves only the member's
    // bytes on the pipe.
    const std::string command = "lha pq '" + archive.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run lha");
    }
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[65536];
    std::size_t n;
    // Reads to end of file in 64 KiB chunks and appends each chunk in order.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.insert(out.end(), buffer, buffer + n);
    }
    // pclose gives lha's exit status; any nonzero status throws, so partial output is never
    // returned.
    if (::pclose(pipe) != 0) {
        throw std::runtime_error("lha failed on " + archive.string());
    }
    return out;
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + file.string());
    }
    // Reads every byte as is, and an empty file gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    // trunc replaces any earlier contents, so a rewritten archive never keeps bytes from a longer
    // one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace velmora::test
