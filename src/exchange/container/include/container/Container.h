// The exchange container: a 21-byte header, then the table text compressed with -lh5- (or
// stored) and enciphered with the key stream.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ContainerError.h"

namespace velmora::exchange {

// The key every exchange file of the system is written and read with.
inline constexpr std::int32_t kExchangeKey = 2634;

inline constexpr std::size_t kHeaderSize = 21;

// The longest table text a file may hold once expanded. An export of 100,000 requests, a large
// laboratory's year, writes about 140 MB of text into its items file (bench_import); a header
// announcing more than seven times that is damaged or hostile, and reading it would only take
// the user's time.
inline constexpr std::uint64_t kMaxTableText = std::uint64_t{1} << 30;  // 1 GiB

struct ContainerHeader {
    std::string method;      // three bytes as stored: "LH5", "NON", ...
    std::uint32_t size = 0;  // length of the table text
    std::uint8_t archiveType = 0;
    std::uint32_t checksum = 0;
    std::uint32_t lock = 0;
};

// The header of `file`, or nullopt when the bytes hold no whole header (too short or no magic).
std::optional<ContainerHeader> readHeader(std::string_view file);

// Why the first bytes of a file (up to the header's 21) are neither a container's header nor
// plain table text: a container cut short inside its header, or a header whose magic was
// damaged. Nullopt for a whole header and for plain text, which starts with column names.
std::optional<std::string> headerProblem(std::string_view start);

// The container for `text`: "LH5" when the stream is at least the header's 21 bytes shorter than
// the text, otherwise "NON" (always for 20 bytes or less).
// A key above 0 locks the file (lock 2, payload enciphered, key added to the checksum); 0 or less
// writes an open file.
std::string packText(std::string_view text, std::int32_t key);

// Reads the table text of an exchange file a piece at a time, expanding and deciphering as it
// goes, so that a text of any length costs the same memory. A file without the magic is plain
// table text and is read as it is. The checksum covers the whole text: it is checked when the
// last piece has been read, and a text whose checksum fails ends in an error there.
class TextReader {
public:
    // Reads and checks the header of `file`. `maxText` refuses a text longer than the caller is
    // willing to read (the header's size, or a plain file's). Throws ContainerError.
    TextReader(const std::filesystem::path& file, std::int32_t key,
               std::uint64_t maxText = kMaxTableText);
    // The same over the bytes of a file in memory, which must outlive the reader.
    struct InMemory {
        std::string_view bytes;
    };
    TextReader(InMemory file, std::int32_t key, std::uint64_t maxText = kMaxTableText);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Nullopt for plain text.
    const std::optional<ContainerHeader>& header() const;
    // The length of the whole text: the header's size, or a plain file's length.
    std::uint64_t size() const;
    // How much of the text the pieces so far gave, and its byte sum.
    std::uint64_t done() const;
    std::uint32_t sum() const;

    // The next piece of the text, valid until the next call; empty once the whole text was read
    // and its checksum held. Throws ContainerError with the user's text.
    std::string_view next();
    // Reads the rest of the text for its checksum alone. Throws as next() does.
    void finish();

private:
    struct State;
    std::unique_ptr<State> m;
};

// The table text held by `file`, checked against its checksum and key; a file without the magic
// is returned as it is. Throws ContainerError with the user's text. `max_size` refuses a header
// that announces more text than the caller is willing to hold.
std::string unpackText(std::string_view file, std::int32_t key,
                       std::uint64_t max_size = kMaxTableText);

}  // namespace velmora::exchange
