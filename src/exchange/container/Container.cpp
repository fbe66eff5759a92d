/*
 * Writes and reads exchange-file containers: a header of magic, method name, text size, archive
 * type, checksum and lock, then a payload that is either stored or LH5-compressed and, when
 * locked, XORed with the key's bytes. packText builds a whole container in memory. TextReader
 * streams from a file or a memory buffer in pieces: it first tells a container from plain table
 * text, then deciphers, expands and sums the text, and checks the checksum once the announced size
 * is reached. unpackText drains a TextReader into a single string.
 */
#include "container/Container.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <vector>

#include "lh5/Lh5.h"

namespace velmora::exchange {

std::string messages::unrecognizedMethod(const std::string& name) {
    return "Unrecognized compression method: \"" + name + "\" in header";
}

namespace {

// Layout: 5 magic bytes at 0, a 3-letter method at 5, then 32-bit little-endian fields at 8
// (size), 13 (checksum) and 17 (lock), with the archive-type byte at 12; the lock field ends at
// byte 21.
constexpr std::string_view kMagic("SPIS\x1A", 5);
constexpr std::size_t kMethodOffset = 5;
constexpr std::size_t kSizeOffset = 8;
constexpr std::size_t kArchiveTypeOffset = 12;
constexpr std::size_t kChecksumOffset = 13;
constexpr std::size_t kLockOffset = 17;
// Only this lock value makes readPayload decipher, although open asks for a key for any lock of 1
// or more.
constexpr std::uint32_t kLockedWithKey = 2;
// Texts this short are stored: compressing them cannot pay for the header.
constexpr std::size_t kStoreUpTo = 20;

// RLE, LZH and CUS are recognised only so that open can call them unsupported instead of
// unrecognised.
enum class Method { Stored, Rle, Lzh, Custom, Lh5 };

std::optional<Method> methodNamed(std::string_view name) {
    if (name == "NON")
        return Method::Stored;
    if (name == "RLE")
        return Method::Rle;
    if (name == "LZH")
        return Method::Lzh;
    if (name == "CUS")
        return Method::Custom;
    if (name == "LH5")
        return Method::Lh5;
    return std::nullopt;
}

// Little-endian: the bytes 01 02 03 04 read as 0x04030201.
std::uint32_t get32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return v;
}

void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// The sum wraps modulo 2^32, and packText and check compute it the same way.
std::uint32_t byteSum(std::string_view text) {
    std::uint32_t sum = 0;
    for (char c : text) {
        sum += static_cast<std::uint8_t>(c);
    }
    return sum;
}

// XORs with the key's four little-endian bytes, repeated from the first payload byte on.
void applyKeyStream(char* data, std::size_t size, std::int32_t key) {
    const auto k = static_cast<std::uint32_t>(key);
    // Key 0x11223344 gives the stream 44 33 22 11, so payload byte 0 is XORed with 0x44 and byte 5
    // with 0x33.
    const std::array<char, 4> stream = {
        static_cast<char>(k & 0xFF), static_cast<char>((k >> 8) & 0xFF),
        static_cast<char>((k >> 16) & 0xFF), static_cast<char>((k >> 24) & 0xFF)};
    for (std::size_t i = 0; i < size; ++i) {
        data[i] ^= stream[i & 3];
    }
}

// From byte `offset` of the payload on.
void applyKeyStream(char* data, std::size_t size, std::int32_t key, std::uint64_t offset) {
    // Picking the key byte by absolute payload offset lets pieces be deciphered one at a time:
    // offset 6 uses bits 16 to 23, just as the whole-buffer version would.
    const auto k = static_cast<std::uint32_t>(key);
    for (std::size_t i = 0; i < size; ++i) {
        data[i] ^= static_cast<char>((k >> (8 * ((offset + i) & 3))) & 0xFF);
    }
}

std::span<const std::uint8_t> as_bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The bytes as text a terminal can show.
std::string printable(std::string_view bytes) {
    // For example, the bytes "AB" followed by 0x1A become AB\x1A.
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

std::string hex32(std::uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", v);
    return buffer;
}

// Size of the buffer each read of plain or stored text fills: 65536 bytes.
constexpr std::size_t kPiece = std::size_t{1} << 16;

}  // namespace

// Only the magic and the length are tested; the fields are returned as found and judged by
// TextReader::State::open.
std::optional<ContainerHeader> readHeader(std::string_view file) {
    // A container with an empty text is exactly the header long.
    if (file.size() < kHeaderSize || file.substr(0, kMagic.size()) != kMagic) {
        return std::nullopt;
    }
    ContainerHeader h;
    h.method = std::string(file.substr(kMethodOffset, 3));
    h.size = get32(file, kSizeOffset);
    h.archiveType = static_cast<std::uint8_t>(file[kArchiveTypeOffset]);
    h.checksum = get32(file, kChecksumOffset);
    h.lock = get32(file, kLockOffset);
    return h;
}

std::optional<std::string> headerProblem(std::string_view start) {
    start = start.substr(0, kHeaderSize);
    const std::size_t n = std::min(start.size(), kMagic.size());
    // Counts the magic bytes that match position by position, among the first bytes present.
    std::size_t matching = 0;
    for (std::size_t i = 0; i < n; ++i) {
        matching += start[i] == kMagic[i] ? 1 : 0;
    }
    // Plain table text starts with the name of its first column; a file that starts as the magic
    // does, or holds a method's name where a header has it, is a container that came to harm.
    if (n > 0 && matching == n && start.size() < kHeaderSize) {
        return "Exchange file cut short inside its 21-byte header (" +
               std::to_string(start.size()) + (start.size() == 1 ? " byte)" : " bytes)");
    }
    if (matching == kMagic.size()) {
        return std::nullopt;
    }
    const bool methodInPlace =
        start.size() >= kMethodOffset + 3 && methodNamed(start.substr(kMethodOffset, 3));
    // Three or more of the five magic bytes in place, or a known method name at offset 5, marks a
    // damaged header; anything else is taken as plain text.
    if (start.size() >= kMagic.size() && (matching >= 3 || methodInPlace)) {
        return "Damaged exchange file header: it starts with \"" +
               printable(start.substr(0, kMagic.size())) + "\" instead of \"SPIS\\x1A\"";
    }
    return std::nullopt;
}

std::string packText(std::string_view text, std::int32_t key) {
    // The header's size field has only 32 bits.
    if (text.size() > UINT32_MAX) {
        throw ContainerError(
            "Table text too large for an exchange file: " + std::to_string(text.size()) + " bytes");
    }
    // Only a positive key locks the file.
    const bool locked = key > 0;
    std::string file(kHeaderSize, '\0');
    file.replace(0, kMagic.size(), kMagic);
    put32(file, kSizeOffset, static_cast<std::uint32_t>(text.size()));
    file[kArchiveTypeOffset] = 0;
    put32(file, kLockOffset, locked ? kLockedWithKey : 0);

    // The stream may be at most the text's size less the header's 21 bytes.
    std::optional<std::vector<std::uint8_t>> packed;
    // The guard also keeps the subtraction from wrapping: a 21-byte text gets a bound of 0. When
    // compress returns nothing the text is stored, so a compressed file is never longer than the
    // text alone.
    if (text.size() > kStoreUpTo) {
        packed = lh5::compress(as_bytes(text), text.size() - kHeaderSize);
    }
    if (packed) {
        file.replace(kMethodOffset, 3, "LH5");
        file.append(reinterpret_cast<const char*>(packed->data()), packed->size());
    } else {
        file.replace(kMethodOffset, 3, "NON");
        file.append(text);
    }
    if (locked) {
        // Only the payload is enciphered; the header stays readable without a key.
        applyKeyStream(file.data() + kHeaderSize, file.size() - kHeaderSize, key);
    }
    // A key of 0 or less is no key: it must not enter the checksum of an open file, which is
    // read without one.
    const std::uint32_t checksum = byteSum(text) + (locked ? static_cast<std::uint32_t>(key) : 0);
    // For example, a text summing to 1000 gets the checksum 1005 when locked with key 5, and 1000
    // when open.
    put32(file, kChecksumOffset, checksum);
    return file;
}

struct TextReader::State {
    // Where the bytes come from: a file, or bytes in memory.
    std::ifstream file;
    std::string name;
    std::string_view memory;
    bool fromMemory = false;
    // Counts header bytes too, which readPayload relies on to find payload offsets.
    std::uint64_t taken = 0;  // bytes of the file read so far

    std::int32_t key = 0;
    std::uint64_t maxText = 0;
    std::optional<ContainerHeader> header;
    Method method = Method::Stored;
    std::uint64_t size = 0;  // of the text
    std::uint64_t done = 0;
    std::uint32_t sum = 0;
    bool finished = false;
    std::string start;  // the first bytes, read to tell a container from plain text
    // How many bytes of start next has already handed out as plain text.
    std::size_t startGiven = 0;
    std::vector<char> piece = std::vector<char>(kPiece);
    std::unique_ptr<lh5::Expander> expander;

    // Up to `capacity` further bytes of the file; 0 at its end.
    std::size_t readRaw(char* to, std::size_t capacity) {
        std::size_t n = 0;
        if (fromMemory) {
            n = std::min<std::size_t>(
                capacity, memory.size() - std::min<std::uint64_t>(taken, memory.size()));
            if (n > 0) {
                std::memcpy(to, memory.data() + taken, n);
            }
        } else {
            file.read(to, static_cast<std::streamsize>(capacity));
            // A short read at the end of the file only sets eof and fail; bad() alone marks a real
            // read error.
            n = static_cast<std::size_t>(file.gcount());
            if (file.bad()) {
                throw ContainerError("Cannot read file \"" + name + "\": " + std::strerror(errno));
            }
        }
        taken += n;
        return n;
    }

    // The next bytes of the payload, deciphered.
    std::size_t readPayload(char* to, std::size_t capacity) {
        // Taken before the read, so it is the payload offset of this read's first byte.
        const std::uint64_t offset = taken - kHeaderSize;
        const std::size_t n = readRaw(to, capacity);
        if (header->lock == kLockedWithKey) {
            applyKeyStream(to, n, key, offset);
        }
        return n;
    }

    void open(std::uint64_t fileSize);
    ContainerError undecodable(const std::string& why) const;
    void check() const;
    std::string_view take(const char* data, std::size_t n);
};

void TextReader::State::open(std::uint64_t fileSize) {
    start.resize(kHeaderSize);
    // Shrinks start to what actually came, so a file shorter than a header gives a shorter start.
    start.resize(readRaw(start.data(), kHeaderSize));
    if (const std::optional<std::string> problem = headerProblem(start)) {
        throw ContainerError(ContainerError::Reason::Damaged, *problem);
    }
    header = readHeader(start);
    if (!header) {
        // For a plain file the size limit is checked up front; the size is 0 when the constructor
        // could not learn it, and take enforces the limit as the bytes arrive.
        size = fileSize;
        if (size > maxText) {
            throw ContainerError(ContainerError::Reason::TooLarge,
                                 "Table text too large: the file holds " + std::to_string(size) +
                                     " bytes, more than the " + std::to_string(maxText) +
                                     " bytes an exchange file may hold");
        }
        return;
    }
    if (header->archiveType != 0) {
        throw ContainerError(ContainerError::Reason::Unsupported, messages::kMultiArchive);
    }
    const std::optional<Method> named = methodNamed(header->method);
    if (!named) {
        throw ContainerError(ContainerError::Reason::Unsupported,
                             messages::unrecognizedMethod(header->method));
    }
    method = *named;
    // The key is checked before the size, so a locked file opened without a key reports Locked.
    if (header->lock >= 1 && key <= 0) {
        throw ContainerError(ContainerError::Reason::Locked, messages::kFileLocked);
    }
    size = header->size;
    if (size > maxText) {
        throw ContainerError(ContainerError::Reason::TooLarge,
                             "Table text too large: the header announces " + std::to_string(size) +
                                 " bytes, more than the " + std::to_string(maxText) +
                                 " bytes an exchange file may hold");
    }
    if (method != Method::Stored && method != Method::Lh5) {
        throw ContainerError(ContainerError::Reason::Unsupported,
                             "Compression method \"" + header->method + "\" is not supported");
    }
    if (method == Method::Lh5) {
        // The expander pulls payload through readPayload on demand, deciphering as it goes.
        // Capturing this is sound because State lives behind a unique_ptr and never moves.
        expander = std::make_unique<lh5::Expander>(
            [this](std::uint8_t* to, std::size_t capacity) {
                return readPayload(reinterpret_cast<char*>(to), capacity);
            },
            size);
    }
}

// With the key of every site, a locked file that does not expand was damaged; with another key,
// the key is as likely the cause.
ContainerError TextReader::State::undecodable(const std::string& why) const {
    // An unlocked file that fails to expand is damaged; a locked one is damaged if the key was the
    // exchange key, otherwise the key is blamed.
    if (header->lock == 0) {
        return ContainerError(ContainerError::Reason::Damaged, messages::kBadChecksum, why);
    }
    if (key == kExchangeKey) {
        return ContainerError(ContainerError::Reason::Damaged, messages::kFileDamaged, why);
    }
    return ContainerError(ContainerError::Reason::Locked, messages::kFileLocked, why);
}

void TextReader::State::check() const {
    const std::uint32_t stored = header->checksum;
    // A stored checksum of 0 on a stored text is accepted as no checksum.
    if (stored == sum || (stored == 0 && method == Method::Stored)) {
        return;
    }
    const std::string why =
        "the header's checksum is " + hex32(stored) + ", the text's byte sum " + hex32(sum);
    if (header->lock == 0) {
        throw ContainerError(ContainerError::Reason::Damaged, messages::kBadChecksum, why);
    }
    // Locked files carry sum plus key, as packText writes them.
    if (stored == sum + static_cast<std::uint32_t>(key)) {
        return;
    }
    // An enciphered stream that expanded was deciphered with its own key: only the text or the
    // header can be wrong. A stored text deciphers to something with any key.
    const bool keyProven = header->lock == kLockedWithKey && method == Method::Lh5;
    if (key == kExchangeKey || keyProven) {
        throw ContainerError(ContainerError::Reason::Damaged, messages::kFileDamaged, why);
    }
    throw ContainerError(ContainerError::Reason::Locked, messages::kFileLocked, why);
}

// Counts a piece of text in; once the text is complete its checksum must hold.
std::string_view TextReader::State::take(const char* data, std::size_t n) {
    // done and sum add up over every piece, and the checksum is checked exactly when done reaches
    // the announced size.
    done += n;
    sum += byteSum(std::string_view(data, n));
    if (header) {
        if (done == size) {
            finished = true;
            check();
        }
    } else if (done > maxText) {
        throw ContainerError(ContainerError::Reason::TooLarge,
                             "Table text too large: the file holds more than the " +
                                 std::to_string(maxText) + " bytes an exchange file may hold");
    }
    return {data, n};
}

TextReader::TextReader(const std::filesystem::path& file, std::int32_t key, std::uint64_t maxText)
    : m(std::make_unique<State>()) {
    m->name = file.string();
    m->key = key;
    m->maxText = maxText;
    std::error_code error;
    // The error_code overloads do not throw, and a failure here just skips the folder test.
    if (std::filesystem::is_directory(file, error)) {
        throw ContainerError(ContainerError::Reason::Folder,
                             "\"" + m->name + "\" is a folder, not an exchange file");
    }
    m->file.open(file, std::ios::binary);
    if (!m->file) {
        throw ContainerError("Cannot open file \"" + m->name + "\": " + std::strerror(errno));
    }
    // A size that cannot be read is passed as 0.
    const std::uintmax_t fileSize = std::filesystem::file_size(file, error);
    m->open(error ? 0 : fileSize);
}

TextReader::TextReader(InMemory file, std::int32_t key, std::uint64_t maxText)
    : m(std::make_unique<State>()) {
    // Only a view is kept, so the caller's bytes must outlive the reader.
    m->memory = file.bytes;
    m->fromMemory = true;
    m->key = key;
    m->maxText = maxText;
    m->open(file.bytes.size());
}

TextReader::~TextReader() = default;

const std::optional<ContainerHeader>& TextReader::header() const {
    return m->header;
}

std::uint64_t TextReader::size() const {
    return m->size;
}

std::uint64_t TextReader::done() const {
    return m->done;
}

std::uint32_t TextReader::sum() const {
    return m->sum;
}

std::string_view TextReader::next() {
    State& s = *m;
    if (s.finished) {
        return {};
    }
    if (!s.header) {
        // Plain text: the bytes read to look for a header come first.
        std::size_t n = 0;
        // The bytes open read while looking for a header start the first piece of plain text; they
        // are handed out only once, since a piece holds far more than 21 bytes.
        if (s.startGiven < s.start.size()) {
            n = s.start.size() - s.startGiven;
            std::memcpy(s.piece.data(), s.start.data() + s.startGiven, n);
            s.startGiven = s.start.size();
        }
        n += s.readRaw(s.piece.data() + n, s.piece.size() - n);
        if (n == 0) {
            s.finished = true;
            return {};
        }
        return s.take(s.piece.data(), n);
    }
    // A header announcing 0 bytes ends the text at once, and the checksum must still hold for a
    // sum of 0.
    if (s.done == s.size) {
        // An empty text.
        s.finished = true;
        s.check();
        return {};
    }
    if (s.method == Method::Stored) {
        // Never reads past the announced size, so any bytes after the text are not read. Getting 0
        // bytes before that point means the payload is cut short.
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(s.piece.size(), s.size - s.done));
        const std::size_t n = s.readPayload(s.piece.data(), want);
        if (n == 0) {
            throw s.undecodable("stored text is shorter than the header says");
        }
        return s.take(s.piece.data(), n);
    }
    std::span<const std::uint8_t> expanded;
    try {
        expanded = s.expander->next();
    } catch (const lh5::DecodeError& e) {
        // Expansion errors are classed through undecodable, which decides between damaged and
        // locked.
        throw s.undecodable(e.what());
    }
    return s.take(reinterpret_cast<const char*>(expanded.data()), expanded.size());
}

void TextReader::finish() {
    // Each piece passes through take, so the checksum is checked when the last piece arrives.
    while (!next().empty()) {
    }
}

std::string unpackText(std::string_view file, std::int32_t key, std::uint64_t max_size) {
    TextReader reader(TextReader::InMemory{file}, key, max_size);
    std::string text;
    // Grows with what the file really delivers, so a lying header costs nothing up front.
    text.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(reader.size(), file.size() * 4)));
    for (std::string_view piece = reader.next(); !piece.empty(); piece = reader.next()) {
        text.append(piece);
    }
    return text;
}

}  // namespace velmora::exchange
