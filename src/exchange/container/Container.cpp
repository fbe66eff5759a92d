#include "Container.h"

#include <new>

#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "lh5/Lh5.h"

namespace velmora::exchange {

std::string messages::unrecognizedMethod(const std::string& name) {
    return "Unrecognized compression method: \"" + name + "\" in header";
}

namespace {

constexpr std::string_view kMagic("SPIS\x1A", 5);
constexpr std::size_t kMethodOffset = 5;
constexpr std::size_t kSizeOffset = 8;
constexpr std::size_t kArchiveTypeOffset = 12;
constexpr std::size_t kChecksumOffset = 13;
constexpr std::size_t kLockOffset = 17;
constexpr std::uint32_t kLockedWithKey = 2;
// Texts this short are stored: compressing them cannot pay for the header.
constexpr std::size_t kStoreUpTo = 20;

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
    const std::array<char, 4> stream = {
        static_cast<char>(k & 0xFF), static_cast<char>((k >> 8) & 0xFF),
        static_cast<char>((k >> 16) & 0xFF), static_cast<char>((k >> 24) & 0xFF)};
    for (std::size_t i = 0; i < size; ++i) {
        data[i] ^= stream[i & 3];
    }
}

std::span<const std::uint8_t> as_bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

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

std::string packText(std::string_view text, std::int32_t key) {
    if (text.size() > UINT32_MAX) {
        throw ContainerError(
            "Table text too large for an exchange file: " + std::to_string(text.size()) + " bytes");
    }
    const bool locked = key > 0;
    std::string file(kHeaderSize, '\0');
    file.replace(0, kMagic.size(), kMagic);
    put32(file, kSizeOffset, static_cast<std::uint32_t>(text.size()));
    file[kArchiveTypeOffset] = 0;
    put32(file, kLockOffset, locked ? kLockedWithKey : 0);

    // The stream may be at most the text's size less the header's 21 bytes.
    std::optional<std::vector<std::uint8_t>> packed;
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
        applyKeyStream(file.data() + kHeaderSize, file.size() - kHeaderSize, key);
    }
    // A key of 0 or less is no key: it must not enter the checksum of an open file, which is
    // read without one.
    const std::uint32_t checksum = byteSum(text) + (locked ? static_cast<std::uint32_t>(key) : 0);
    put32(file, kChecksumOffset, checksum);
    return file;
}

std::string unpackText(std::string_view file, std::int32_t key, std::uint32_t max_size) {
    const std::optional<ContainerHeader> header = readHeader(file);
    if (!header) {
        return std::string(file);
    }
    if (header->archiveType != 0) {
        throw ContainerError(messages::kMultiArchive);
    }
    const std::optional<Method> method = methodNamed(header->method);
    if (!method) {
        throw ContainerError(messages::unrecognizedMethod(header->method));
    }
    const bool hasKey = key > 0;
    if (header->lock >= 1 && !hasKey) {
        throw ContainerError(messages::kFileLocked);
    }
    if (header->size > max_size) {
        throw ContainerError("Table text too large: the header announces " +
                             std::to_string(header->size) + " bytes");
    }
    if (*method != Method::Stored && *method != Method::Lh5) {
        throw ContainerError("Compression method \"" + header->method + "\" is not supported");
    }

    // With a wrong key the payload deciphers to noise, which usually cannot be expanded at all.
    auto undecodable = [&](const std::string& why) {
        return ContainerError(header->lock >= 1 ? messages::kFileLocked : messages::kBadChecksum,
                              why);
    };
    std::string payload(file.substr(kHeaderSize));
    if (header->lock == kLockedWithKey) {
        applyKeyStream(payload.data(), payload.size(), key);
    }
    std::string text;
    if (*method == Method::Stored) {
        if (payload.size() < header->size) {
            throw undecodable("stored text is shorter than the header says");
        }
        payload.resize(header->size);
        text = std::move(payload);
    } else {
        try {
            const std::vector<std::uint8_t> expanded = lh5::expand(as_bytes(payload), header->size);
            text.assign(reinterpret_cast<const char*>(expanded.data()), expanded.size());
        } catch (const lh5::DecodeError& e) {
            throw undecodable(e.what());
        } catch (const std::bad_alloc&) {
            // A damaged or hostile header can announce up to 4 GB of text.
            throw ContainerError("Not enough memory to expand " + std::to_string(header->size) +
                                 " bytes of table text");
        }
    }

    const std::uint32_t sum = byteSum(text);
    const std::uint32_t stored = header->checksum;
    if (stored == sum || (stored == 0 && *method == Method::Stored)) {
        return text;
    }
    if (header->lock == 0) {
        throw ContainerError(messages::kBadChecksum);
    }
    if (stored == sum + static_cast<std::uint32_t>(key)) {
        return text;
    }
    throw ContainerError(messages::kFileLocked);
}

}  // namespace velmora::exchange
