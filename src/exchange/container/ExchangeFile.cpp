/*
 * Turns table lines into CR LF text and back, and moves exchange files between disk and memory.
 * Writing joins the lines, packs them with packText and hands the bytes to ReplacingFile, which
 * writes a temporary file beside the target and renames it over the target only in commit().
 * Reading pulls pieces from a TextReader through LineReader, which cuts them into lines without
 * holding the whole text. fileToList gathers those lines in a local list and swaps it in only once
 * the reader reports the end.
 */
#include "container/ExchangeFile.h"

#include <new>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include "container/Container.h"

namespace velmora::exchange {

namespace fs = std::filesystem;

// The first pass sums each line plus 2 for its CR LF, so the text is allocated once: "ab" and "c"
// give 7 bytes, "ab\r\nc\r\n".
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

// "a\r\n\r\nb" gives "a", "", "b"; a trailing CR LF adds no empty line, since the loop stops once
// `from` reaches the end.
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

// A line may span several pieces; a new piece is fetched only when the current one is used up.
bool LineReader::next(std::string& line) {
    line.clear();
    while (!m_ended) {
        if (m_piece.empty()) {
            m_piece = m_text.next();
            if (m_piece.empty()) {
                m_ended = true;
                break;
            }
        }
        const std::size_t lf = m_piece.find('\n');
        const std::size_t take = lf == std::string_view::npos ? m_piece.size() : lf;
        // The line's own CR may still be in it.
        if (line.size() + take > m_maxLine + 1) {
            throw ContainerError(ContainerError::Reason::LineTooLong,
                                 "Line " + std::to_string(m_line + 1) + " is longer than " +
                                     std::to_string(m_maxLine) + " bytes");
        }
        line.append(m_piece.substr(0, take));
        if (lf == std::string_view::npos) {
            m_piece = {};
            continue;
        }
        m_piece.remove_prefix(lf + 1);
        // Only a CR just before the LF ends a line, as in splitLines.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            ++m_line;
            return true;
        }
        line += '\n';  // a lone LF stays inside its line
    }
    // The last line may lack its CR LF.
    if (line.empty()) {
        return false;
    }
    ++m_line;
    return true;
}

// Through stdio rather than a stream: the reason of a failed write (a full disk, a folder one may
// not write in) is kept in errno where the user is told it.
ReplacingFile::ReplacingFile(const fs::path& file) : m_file(file) {
    // The random suffix gives names such as "items.txt.tmp123456" in the target's own folder, so
    // commit() can rename the file into place.
    std::random_device entropy;
    m_temp = file;
    m_temp += ".tmp" + std::to_string(entropy() % 1000000);
    m_out = std::fopen(m_temp.c_str(), "wb");
    if (!m_out) {
        throw ContainerError("Cannot create file \"" + m_file.string() +
                             "\": " + std::strerror(errno));
    }
}

ReplacingFile::~ReplacingFile() {
    // After a commit the temporary name is gone and there is nothing to close.
    if (m_done) {
        return;
    }
    if (m_out) {
        std::fclose(m_out);
    }
    std::error_code ignored;
    fs::remove(m_temp, ignored);
}

void ReplacingFile::write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_out) != bytes.size()) {
        fail(errno);
    }
}

void ReplacingFile::commit() {
    // fclose runs even after a failed flush to release the handle; the first errno is the one
    // reported.
    int failure = std::fflush(m_out) != 0 ? errno : 0;
    if (std::fclose(m_out) != 0 && failure == 0) {
        failure = errno;
    }
    // Cleared before fail(), so fail() does not close the handle a second time.
    m_out = nullptr;
    if (failure != 0) {
        fail(failure);
    }
    std::error_code error;
    // On failure m_done stays false, and the destructor removes the temporary file.
    fs::rename(m_temp, m_file, error);
    if (error) {
        throw ContainerError("Cannot replace file \"" + m_file.string() + "\": " + error.message());
    }
    m_done = true;
}

void ReplacingFile::fail(int error) {
    if (m_out) {
        std::fclose(m_out);
        m_out = nullptr;
    }
    std::error_code ignored;
    fs::remove(m_temp, ignored);
    throw ContainerError("Cannot write file \"" + m_file.string() + "\": " + std::strerror(error));
}

std::string readFileBytes(const fs::path& file) {
    std::error_code error;
    // The error_code form does not throw; a missing path reads as no folder and fails at the open
    // below.
    if (fs::is_directory(file, error)) {
        throw ContainerError(ContainerError::Reason::Folder,
                             "\"" + file.string() + "\" is a folder, not a file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ContainerError("Cannot open file \"" + file.string() + "\": " + std::strerror(errno));
    }
    std::string bytes;
    // The size is taken by seeking to the end; an empty file skips the read and yields an empty
    // string.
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
    ReplacingFile out(file);
    out.write(bytes);
    out.commit();
}

void listToFile(const std::vector<std::string>& lines, const fs::path& file, std::int32_t key) {
    writeFileBytes(file, packText(joinLines(lines), key));
}

void fileToList(std::vector<std::string>& lines, const fs::path& file, std::int32_t key) {
    std::vector<std::string> read;
    // Memory exhaustion in the reader or in `read` becomes a ContainerError; other ContainerErrors
    // pass through unchanged.
    try {
        TextReader text(file, key);
        LineReader reader(text);
        std::string line;
        while (reader.next(line)) {
            read.push_back(line);
        }
    } catch (const std::bad_alloc&) {
        throw ContainerError("Not enough memory to read \"" + file.string() + "\"");
    }
    // Swapping only after the whole file was read leaves `lines` untouched whenever anything above
    // throws.
    lines.swap(read);
}

}  // namespace velmora::exchange
