#include "ExchangeFile.h"

#include <new>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include "Container.h"

namespace velmora::exchange {

namespace fs = std::filesystem;

std::string joinLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find("\r\n", from);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(from));
            break;
        }
        lines.emplace_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

std::string readFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ContainerError("Cannot open file \"" + file.string() + "\": " + std::strerror(errno));
    }
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
    }
    if (!in) {
        throw ContainerError("Cannot read file \"" + file.string() + "\"");
    }
    return bytes;
}

void writeFileBytes(const fs::path& file, std::string_view bytes) {
    // Written beside the target under a temporary name and renamed over it, so that a failed
    // write never leaves a cut-off file where a good one was.
    std::random_device entropy;
    fs::path temp = file;
    temp += ".tmp" + std::to_string(entropy() % 1000000);
    {
        // Through stdio rather than a stream: the reason of a failed write (a full disk, a
        // folder one may not write in) is kept in errno where the user is told it.
        std::FILE* out = std::fopen(temp.c_str(), "wb");
        if (!out) {
            throw ContainerError("Cannot create file \"" + file.string() +
                                 "\": " + std::strerror(errno));
        }
        int failure = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
            std::fflush(out) != 0)
            failure = errno;
        if (std::fclose(out) != 0 && failure == 0)
            failure = errno;
        if (failure != 0) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            throw ContainerError("Cannot write file \"" + file.string() +
                                 "\": " + std::strerror(failure));
        }
    }
    std::error_code error;
    fs::rename(temp, file, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw ContainerError("Cannot replace file \"" + file.string() + "\": " + error.message());
    }
}

void listToFile(const std::vector<std::string>& lines, const fs::path& file, std::int32_t key) {
    writeFileBytes(file, packText(joinLines(lines), key));
}

void fileToList(std::vector<std::string>& lines, const fs::path& file, std::int32_t key) {
    std::vector<std::string> read;
    try {
        read = splitLines(unpackText(readFileBytes(file), key));
    } catch (const std::bad_alloc&) {
        throw ContainerError("Not enough memory to read \"" + file.string() + "\"");
    }
    lines.swap(read);
}

}  // namespace velmora::exchange
