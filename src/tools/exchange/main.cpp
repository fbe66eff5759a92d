// velmora-exchange: packs a table text into an exchange file, unpacks one, shows its header and
// first records, or turns its records into a CSV for a spreadsheet.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Records.h"
#include "container/Container.h"
#include "container/ExchangeFile.h"
#include "exchange/ExchangeKinds.h"
#include "exchange/TableText.h"
#include "exchange/TableTextReader.h"
#include "platform/Errors.h"

namespace {

using namespace velmora::exchange;

// The exit code when a file cannot be read or written; success returns 0.
constexpr int kFailed = 1;
// The exit code for a bad command line, returned through usage().
constexpr int kUsage = 2;

// The usage; %KINDS% stands for the kinds' letters.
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
    "  --kind K     the record kind %KINDS% (default: the first letter of the file name)\n"
    "  --items      the file is an items file (default: when its name ends in .papx)\n"
    "  --records N  how many records inspect shows (default 3)\n";

// Wraps exchangeKindLetters for the plain char separators used in messages.
std::string letters(const char* separator, const char* lastSeparator) {
    return exchangeKindLetters(QString::fromLatin1(separator), QString::fromLatin1(lastSeparator))
        .toStdString();
}

// Replaces the %KINDS% mark with the letters joined by ", " and, before the last one, " or ".
std::string usageText() {
    std::string text = kUsageText;
    const std::string mark = "%KINDS%";
    return text.replace(text.find(mark), mark.size(), letters(", ", " or "));
}

// Prints the problem and then the whole usage on the error output, and returns kUsage so that
// callers can return its result from main directly.
int usage(const std::string& problem) {
    std::cerr << "velmora-exchange: " << problem << "\n" << usageText();
    return kUsage;
}

// Accepts only a string made wholly of decimal digits that fits in int32: "12abc" fails because
// `end` stops before the end, "-1" fails the key < 0 test, and an empty string gives an error.
// --records also uses it.
std::optional<std::int32_t> parseKey(const std::string& text) {
    std::int32_t key = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
    if (error != std::errc() || end != text.data() + text.size() || key < 0) {
        return std::nullopt;
    }
    return key;
}

// For 255 this gives "0x000000FF"; the ten characters and the NUL fit in the 16-byte buffer.
std::string hex32(std::uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", v);
    return buffer;
}

// The method name as text a terminal can show.
std::string printable(const std::string& bytes) {
    std::string s;
    for (unsigned char c : bytes) {
        // Only printable ASCII passes as it is; any other byte, such as a tab, becomes "\x09".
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
    // The whole input is held in memory, and the size of the packed result is reported next to the
    // size of the text.
    const std::string text = readFileBytes(in);
    const std::string file = packText(text, key);
    writeFileBytes(out, file);
    // The method shown is read back from the header of the packed bytes, so it is the one the file
    // really carries.
    std::cout << out << ": " << readHeader(file)->method << ", " << text.size()
              << " bytes of text in " << file.size() << " bytes\n";
    return 0;
}

// The text goes out a piece at a time, and takes the name OUT only once its checksum held.
int unpack(const std::string& in, const std::string& out, std::int32_t key) {
    TextReader text(in, key);
    ReplacingFile file(out);
    // The loop ends at the first empty piece the reader returns.
    for (std::string_view piece = text.next(); !piece.empty(); piece = text.next()) {
        file.write(piece);
    }
    file.commit();
    // A null header means the input had no container and was read as plain text.
    std::cout << out << ": " << text.done() << " bytes of text from "
              << (text.header() ? text.header()->method + " container " : "plain file ") << in
              << "\n";
    return 0;
}

// Defaults: the standard key, no kind (so the file name decides), items off (so the suffix
// decides), and three records for inspect.
struct Options {
    std::int32_t key = kExchangeKey;
    std::optional<char> kind;
    bool items = false;
    int records = 3;
};

QString qtPath(const std::string& file) {
    return QString::fromStdString(file);
}

int toCsv(const std::string& in, const std::string& out, const Options& options) {
    // The layout is looked up before OUT is opened, so an unknown kind or a missing items layout
    // throws std::invalid_argument and main shows the usage without creating the output file.
    const RecordLayout& layout = tool::layoutOfFile(in, options.kind, options.items);
    // As an import reads it: the first line must be the layout's, every record a whole one.
    TableTextReader reader(qtPath(in), layout, options.key);
    ReplacingFile file(out);
    file.write(tool::csvHeader(layout));
    // A one-row table is reused for every record; it is cleared after each line is written, so the
    // next read starts empty.
    MemData record(layout);
    qint64 records = 0;
    while (reader.next(record)) {
        file.write(tool::csvRecord(record, 0));
        record.clear();
        ++records;
    }
    // commit is reached only when the reader has gone through to the end without throwing.
    file.commit();
    std::cout << out << ": " << records << " records of " << layout.table().toStdString() << "\n";
    return 0;
}

// The verdict on a file that does not read, on the error output.
int failed(const std::string& why) {
    // stdout is flushed first, so that the lines already printed come before the verdict when both
    // streams go to one terminal.
    std::cout.flush();
    std::cerr << "verdict:       FAILED: " << why << "\n";
    return kFailed;
}

std::string whyNot(const ContainerError& e) {
    // The detail is added in parentheses only when it is not empty.
    return e.detail().empty() ? std::string(e.what())
                              : std::string(e.what()) + " (" + e.detail() + ")";
}

int inspect(const std::string& in, const Options& options) {
    const std::int32_t key = options.key;
    std::error_code error;
    // The error_code overload does not throw; when the size cannot be had, the byte count is left
    // out and the payload size shows 0.
    const std::uintmax_t size = std::filesystem::file_size(in, error);
    std::cout << "file:          " << in;
    if (!error) {
        std::cout << " (" << size << " bytes)";
    }
    std::cout << "\n";
    std::optional<ContainerHeader> header;
    try {
        // Building the reader reads the header; a file that fails here stops at a FAILED verdict
        // before anything else is shown.
        header = TextReader(in, key).header();
    } catch (const ContainerError& e) {
        return failed(whyNot(e));
    }
    if (!header) {
        std::cout << "magic:         none: plain table text, read as it is\n";
    } else {
        std::cout << "magic:         SPIS^Z\n"
                  << "method:        " << printable(header->method) << "\n"
                  << "text size:     " << header->size << " bytes\n"
                  << "payload size:  " << (error ? 0 : size - kHeaderSize) << " bytes\n"
                  << "archive type:  " << int{header->archiveType} << "\n"
                  << "lock:          " << header->lock
                  << (header->lock == 2   ? " (enciphered with the key stream)"
                      : header->lock == 0 ? " (open)"
                                          : " (needs a key)")
                  << "\n"
                  << "checksum:      " << hex32(header->checksum) << "\n";
    }

    // The records are read through to the end: the checksum covers the whole text.
    const RecordLayout* layout = nullptr;
    std::string unknownKind;
    try {
        // An unknown kind is not fatal for inspect: its message is kept, and the checksum is still
        // checked through a plain TextReader.
        layout = &tool::layoutOfFile(in, options.kind, options.items);
    } catch (const std::invalid_argument& e) {
        unknownKind = e.what();
    }
    std::optional<MemData> first;
    qint64 records = 0;
    std::uint32_t sum = 0;
    try {
        if (layout) {
            TableTextReader reader(qtPath(in), *layout, key);
            first.emplace(*layout);
            MemData record(*layout);
            while (reader.next(record)) {
                // Every record is counted, but only the first options.records are copied into
                // `first`, each into a new last row, column by column.
                if (records++ < options.records) {
                    first->appendRow();
                    for (int c = 0; c < layout->columnCount(); ++c) {
                        first->setValue(first->rowCount() - 1, c, record.value(0, c));
                    }
                }
                record.clear();
            }
            sum = reader.textSum();
        } else {
            TextReader text(in, key);
            // finish reads the rest of the text so that the sum covers all of it.
            text.finish();
            sum = text.sum();
        }
    } catch (const ContainerError& e) {
        return failed(whyNot(e));
    } catch (const velmora::VelmoraError& e) {
        return failed(e.message().toStdString());
    }
    if (header) {
        // Reaching this point means no read threw. The line only tells which form the stored
        // checksum takes: the plain sum, 0, or, for any other value, the sum plus the key.
        const std::string why = header->checksum == sum ? "sum of the text"
                                : header->checksum == 0
                                    ? "0, accepted for a stored text"
                                    : "sum of the text + key " + std::to_string(key);
        std::cout << "verdict:       good (checksum = " << why << ")\n";
    } else {
        std::cout << "verdict:       good (plain text, no checksum)\n";
    }
    if (!layout) {
        std::cout << "kind:          unknown (" << unknownKind << ")\n";
        return 0;
    }
    // A non-null layout means layoutOfFile found a kind, so kindOfFile has a value here.
    const ExchangeKindDefinition& k = exchangeKind(*tool::kindOfFile(in, options.kind));
    std::cout << "kind:          " << k.letter << ", " << k.description.toStdString()
              << (k.main == layout->id() ? "" : " (items)") << ": " << layout->table().toStdString()
              << ", " << layout->columnCount() << " columns\n";
    std::cout << "records:       " << records << "\n";
    // `first` was emplaced whenever `layout` was set, so it is engaged here.
    tool::printRecords(std::cout, *first, options.records);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> args;
    // Options and operands may come in any order; anything that is not an option is collected as a
    // positional argument.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help wins over everything else and exits 0 at once.
        if (arg == "-h" || arg == "--help") {
            std::cout << usageText();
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
                if (v.size() != 1 || !exchangeKindOfLetter(QLatin1Char(v[0]))) {
                    return usage("the kind must be one of " + letters(", ", ", ") + ", not \"" + v +
                                 "\"");
                }
                // The letter is stored in upper case, whatever case it was typed in.
                options.kind = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
            } else {
                // --records reuses the key parser, so it takes 0 to 2147483647; 0 shows no
                // records.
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
            // In the --key=N form, substr(6) skips the six characters of "--key=".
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
    // args holds the command too, so inspect needs 2 entries and the other commands need 3.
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
        // Read failures name args[1], the input file of every command.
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
