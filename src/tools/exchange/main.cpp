// velmora-exchange: packs a table text into an exchange file, unpacks one, shows its header and
// first records, or turns its records into a CSV for a spreadsheet.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Records.h"
#include "container/Container.h"
#include "container/ExchangeFile.h"
#include "core/Errors.h"
#include "exchange/TableText.h"

namespace {

using namespace velmora::exchange;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: velmora-exchange [--key N] pack IN OUT.pap\n"
    "       velmora-exchange [--key N] unpack FILE.pap OUT\n"
    "       velmora-exchange [--key N] [--kind K] [--items] [--records N] inspect FILE.pap\n"
    "       velmora-exchange [--key N] [--kind K] [--items] to-csv FILE.pap OUT.csv\n"
    "\n"
    "  pack     store the bytes of IN, unchanged, as the table text of exchange file OUT.pap\n"
    "  unpack   write the table text of FILE.pap to OUT, byte for byte\n"
    "  inspect  show the header of FILE.pap, whether its checksum and key hold, its kind, the\n"
    "           number of records and the first records\n"
    "  to-csv   write the records of FILE.pap as a UTF-8 CSV with a header line\n"
    "  --key N      the exchange key, 0 for none (default 2634, the key of every Velmora site)\n"
    "  --kind K     the record kind P, C, O, R or F (default: the first letter of the file name)\n"
    "  --items      the file is an items file (default: when its name ends in .papx)\n"
    "  --records N  how many records inspect shows (default 3)\n";

int usage(const std::string& problem) {
    std::cerr << "velmora-exchange: " << problem << "\n" << kUsageText;
    return kUsage;
}

std::optional<std::int32_t> parseKey(const std::string& text) {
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

// The text goes out a piece at a time, and takes the name OUT only once its checksum held.
int unpack(const std::string& in, const std::string& out, std::int32_t key) {
    TextReader text(in, key);
    ReplacingFile file(out);
    for (std::string_view piece = text.next(); !piece.empty(); piece = text.next()) {
        file.write(piece);
    }
    file.commit();
    std::cout << out << ": " << text.done() << " bytes of text from "
              << (text.header() ? text.header()->method + " container " : "plain file ") << in
              << "\n";
    return 0;
}

struct Options {
    std::int32_t key = kExchangeKey;
    std::optional<char> kind;
    bool items = false;
    int records = 3;
};

// The kind, the number of records and the first records of a good file.
void showRecords(const std::string& in, const std::string& text, const Options& options) {
    const RecordLayout* layout = nullptr;
    try {
        layout = &tool::layoutOfFile(in, options.kind, options.items);
    } catch (const std::invalid_argument& e) {
        std::cout << "kind:          unknown (" << e.what() << ")\n";
        return;
    }
    const ExchangeKindInfo& k = exchangeKind(*tool::kindOfFile(in, options.kind));
    std::cout << "kind:          " << k.letter << ", " << k.description.toStdString()
              << (k.main == layout->id() ? "" : " (items)") << ": " << layout->table().toStdString()
              << ", " << layout->columnCount() << " columns\n";
    MemData table(*layout);
    try {
        listToMemData(splitLines(text), table);
    } catch (const velmora::VelmoraError& e) {
        std::cout << "records:       not readable as " << layout->table().toStdString() << ": "
                  << e.message().toStdString() << "\n";
        return;
    }
    std::cout << "records:       " << table.rowCount() << "\n";
    tool::printRecords(std::cout, table, options.records);
}

int toCsv(const std::string& in, const std::string& out, const Options& options) {
    const RecordLayout& layout = tool::layoutOfFile(in, options.kind, options.items);
    MemData table(layout);
    fileToMemData(table, QString::fromStdString(in), options.key);
    writeFileBytes(out, tool::csvText(table));
    std::cout << out << ": " << table.rowCount() << " records of " << layout.table().toStdString()
              << "\n";
    return 0;
}

int inspect(const std::string& in, const Options& options) {
    const std::int32_t key = options.key;
    const std::string file = readFileBytes(in);
    std::cout << "file:          " << in << " (" << file.size() << " bytes)\n";
    const auto header = readHeader(file);
    if (!header) {
        std::cout << "magic:         none: plain table text, read as it is\n";
        showRecords(in, file, options);
        return 0;
    }
    std::cout << "magic:         SPIS^Z\n"
              << "method:        " << printable(header->method) << "\n"
              << "text size:     " << header->size << " bytes\n"
              << "payload size:  " << file.size() - kHeaderSize << " bytes\n"
              << "archive type:  " << int{header->archiveType} << "\n"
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
        showRecords(in, text, options);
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
    Options options;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsageText;
            return 0;
        }
        if (arg == "--items") {
            options.items = true;
            continue;
        }
        if (arg == "--kind" || arg == "--records") {
            if (i + 1 >= argc) {
                return usage(arg + " needs a value");
            }
            const std::string v = argv[++i];
            if (arg == "--kind") {
                if (v.size() != 1 || std::string("PCORFpcorf").find(v[0]) == std::string::npos) {
                    return usage("the kind must be one of P, C, O, R, F, not \"" + v + "\"");
                }
                options.kind = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
            } else {
                const auto n = parseKey(v);
                if (!n) {
                    return usage("--records needs a whole number, not \"" + v + "\"");
                }
                options.records = *n;
            }
            continue;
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
        const auto parsed = parseKey(*value);
        if (!parsed) {
            return usage("the key must be a whole number from 0 to 2147483647, not \"" + *value +
                         "\"");
        }
        options.key = *parsed;
    }
    if (args.empty()) {
        return usage("no command given");
    }
    const std::string& command = args[0];
    const std::size_t operands = command == "inspect" ? 1 : 2;
    if (command != "pack" && command != "unpack" && command != "inspect" && command != "to-csv") {
        return usage("unknown command \"" + command + "\"");
    }
    if (args.size() != operands + 1) {
        return usage(command + " takes " + std::to_string(operands) +
                     (operands == 1 ? " file" : " files"));
    }
    try {
        if (command == "pack") {
            return pack(args[1], args[2], options.key);
        }
        if (command == "unpack") {
            return unpack(args[1], args[2], options.key);
        }
        if (command == "to-csv") {
            return toCsv(args[1], args[2], options);
        }
        return inspect(args[1], options);
    } catch (const std::invalid_argument& e) {
        return usage(e.what());
    } catch (const velmora::VelmoraError& e) {
        std::cerr << "velmora-exchange: " << args[1] << ": " << e.message().toStdString() << "\n";
        return kFailed;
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
