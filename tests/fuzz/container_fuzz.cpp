// Reads arbitrary bytes as an exchange file, as fileToList does: the reader must return a text or
// throw ContainerError; a text it returns from a locked container must pass the key's checksum.
// Read without a key, a locked file must be refused and any other must read as with the key.
// Read a line at a time, as an import reads it, the file must give the lines of its whole text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "container/Container.h"
#include "container/ExchangeFile.h"

namespace {

using namespace velmora::exchange;

// Headers that announce more than a megabyte are refused, to keep runs fast.
constexpr std::uint32_t kMaxText = 1 << 20;

std::optional<std::string> read(std::string_view file, std::int32_t key) {
    try {
        return unpackText(file, key, kMaxText);
    } catch (const ContainerError&) {
        return std::nullopt;
    }
}

void check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> text = read(file, kExchangeKey);

    const std::optional<ContainerHeader> header = readHeader(file);
    const std::optional<std::string> keyless = read(file, 0);
    if (header && header->lock >= 1) {
        check(!keyless);
    } else {
        check(keyless == text);
    }

    if (text) {
        std::vector<std::string> lines;
        try {
            TextReader pieces(TextReader::InMemory{file}, kExchangeKey, kMaxText);
            LineReader reader(pieces);
            std::string line;
            while (reader.next(line)) {
                lines.push_back(line);
            }
        } catch (const ContainerError&) {
            check(false);
        }
        check(lines == splitLines(*text));
        const std::string joined = joinLines(splitLines(*text));
        check(joined == *text || joined == *text + "\r\n");
        // What was read must survive being written and read again.
        check(unpackText(packText(*text, kExchangeKey), kExchangeKey) == *text);
    }
    return 0;
}
