// Reads arbitrary bytes as an exchange file, as FileToList does: the reader must return a text or
// throw ContainerError; a text it returns from a locked container must pass the key's checksum.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "container/container.h"
#include "container/exchange_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora::exchange;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    try {
        // Headers that announce more than a megabyte are refused, to keep runs fast.
        const std::string text = unpackText(file, kExchangeKey, 1 << 20);
        const std::string joined = joinLines(splitLines(text));
        if (joined != text && joined != text + "\r\n") {
            __builtin_trap();
        }
        // What was read must survive being written and read again.
        if (unpackText(packText(text, kExchangeKey), kExchangeKey) != text) {
            __builtin_trap();
        }
    } catch (const ContainerError&) {
    }
    return 0;
}
