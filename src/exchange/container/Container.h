// The exchange container: a 21-byte header, then the table text compressed with -lh5- (or
// stored) and enciphered with the key stream.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ContainerError.h"

namespace velmora::exchange {

// The key every exchange file of the system is written and read with.
inline constexpr std::int32_t kExchangeKey = 2634;

inline constexpr std::size_t kHeaderSize = 21;

struct ContainerHeader {
    std::string method;      // three bytes as stored: "LH5", "NON", ...
    std::uint32_t size = 0;  // length of the table text
    std::uint8_t archiveType = 0;
    std::uint32_t checksum = 0;
    std::uint32_t lock = 0;
};

// The header of `file`, or nullopt when the bytes are not a container (too short or no magic):
// such a file is plain table text.
std::optional<ContainerHeader> readHeader(std::string_view file);

// The container for `text`: "LH5" when the stream is at least the header's 21 bytes shorter than
// the text, otherwise "NON" (always for 20 bytes or less).
// A key above 0 locks the file (lock 2, payload enciphered, key added to the checksum); 0 or less
// writes an open file.
std::string packText(std::string_view text, std::int32_t key);

// The table text held by `file`, checked against its checksum and key; a file without the magic
// is returned as it is. Throws ContainerError with the user's text. `max_size` refuses a header
// that announces more text than the caller is willing to hold.
std::string unpackText(std::string_view file, std::int32_t key,
                       std::uint32_t max_size = UINT32_MAX);

}  // namespace velmora::exchange
