// velmora-exchange: packs a table text into an exchange file, unpacks one, or shows its header.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "container/container.h"
#include "container/exchange_file.h"

namespace {

using namespace velmora::exchange;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: velmora-exchange [--key N] pack IN OUT.pap\n"
    "       velmora-exchange [--key N] unpack FILE.pap OUT\n"
    "       velmora-exchange [--key N] inspect FILE.pap\n"
    "\n"
    "  pack     store the bytes of IN, unchanged, as the table text of exchange file OUT.pap\n"
    "  unpack   write the table text of FILE.pap to OUT, byte for byte\n"
    "  inspect  show the header of FILE.pap and whether its checksum and key hold\n"
    "  --key N  the exchange key, 0 for none (default 2634, the key of every Velmora site)\n";

int usage(const std::string& problem) {
    std::cerr << "velmora-exchange: " << problem << "\n" << kUsageText;
    return kUsage;
}

std::optional<std::int32_t> parse_key(const std::string& text) {
    std::int32_t key = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
    if (error != std::errc() || end != text.data() + text.size() || key < 0) {
        return std::nullopt;
    }
    return key;
}

std::string hex32(std::uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", v);
    return buffer;
}

// The method name as text a terminal can show.
std::string printable(const std::string& bytes) {
    std::string s;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            s += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            s += buffer;
        }
    }
    return s;
}

int pack(const std::string& in, const std::string& out, std::int32_t key) {
    const std::string text = readFileBytes(in);
    const std::string file = packText(text, key);
    writeFileBytes(out, file);
    std::cout << out << ": " << readHeader(file)->method << ", " << text.size()
              << " bytes of text in " << file.size() << " bytes\n";
    return 0;
}

int unpack(const std::string& in, const std::string& out, std::int32_t key) {
    const std::string file = readFileBytes(in);
    const std::string text = unpackText(file, key);
    writeFileBytes(out, text);
    const auto header = readHeader(file);
    std::cout << out << ": " << text.size() << " bytes of text from "
              << (header ? header->method + " container " : "plain file ") << in << "\n";
    return 0;
}

int inspect(const std::string& in, std::int32_t key) {
    const std::string file = readFileBytes(in);
    std::cout << "file:          " << in << " (" << file.size() << " bytes)\n";
    const auto header = readHeader(file);
    if (!header) {
        std::cout << "magic:         none: plain table text, read as it is\n";
        return 0;
    }
    std::cout << "magic:         SPIS^Z\n"
              << "method:        " << printable(header->method) << "\n"
              << "text size:     " << header->size << " bytes\n"
              << "payload size:  " << file.size() - kHeaderSize << " bytes\n"
              << "archive type:  " << int{header->archive_type} << "\n"
              << "lock:          " << header->lock
              << (header->lock == 2   ? " (enciphered with the key stream)"
                  : header->lock == 0 ? " (open)"
                                      : " (needs a key)")
              << "\n"
              << "checksum:      " << hex32(header->checksum) << "\n";
    try {
        const std::string text = unpackText(file, key);
        std::uint32_t sum = 0;
        for (unsigned char c : text) {
            sum += c;
        }
        std::string why = header->checksum == sum ? "sum of the text"
                          : header->checksum == 0 ? "0, accepted for a stored text"
                                                  : "sum of the text + key " + std::to_string(key);
        std::cout << "verdict:       good (checksum = " << why << ")\n";
        return 0;
    } catch (const ContainerError& e) {
        std::cout << "verdict:       FAILED: " << e.what();
        if (!e.detail().empty()) {
            std::cout << " (" << e.detail() << ")";
        }
        std::cout << "\n";
        return kFailed;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::int32_t key = kExchangeKey;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsageText;
            return 0;
        }
        std::optional<std::string> value;
        if (arg == "--key") {
            if (i + 1 >= argc) {
                return usage("--key needs a number");
            }
            value = argv[++i];
        } else if (arg.rfind("--key=", 0) == 0) {
            value = arg.substr(6);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else {
            args.push_back(arg);
            continue;
        }
        const auto parsed = parse_key(*value);
        if (!parsed) {
            return usage("the key must be a whole number from 0 to 2147483647, not \"" + *value +
                         "\"");
        }
        key = *parsed;
    }
    if (args.empty()) {
        return usage("no command given");
    }
    const std::string& command = args[0];
    const std::size_t operands = command == "inspect" ? 1 : 2;
    if (command != "pack" && command != "unpack" && command != "inspect") {
        return usage("unknown command \"" + command + "\"");
    }
    if (args.size() != operands + 1) {
        return usage(command + " takes " + std::to_string(operands) +
                     (operands == 1 ? " file" : " files"));
    }
    try {
        if (command == "pack") {
            return pack(args[1], args[2], key);
        }
        if (command == "unpack") {
            return unpack(args[1], args[2], key);
        }
        return inspect(args[1], key);
    } catch (const ContainerError& e) {
        std::cerr << "velmora-exchange: " << args[1] << ": " << e.what();
        if (!e.detail().empty()) {
            std::cerr << " (" << e.detail() << ")";
        }
        std::cerr << "\n";
        return kFailed;
    } catch (const std::exception& e) {
        std::cerr << "velmora-exchange: " << e.what() << "\n";
        return kFailed;
    }
}
