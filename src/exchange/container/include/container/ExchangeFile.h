// Exchange files on disk: table text as lines, written to and read from a container file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Container.h"

namespace velmora::exchange {

// The longest line a reader takes. A record of the widest layout is a few kilobytes; a longer
// line is not a record, and reading it whole would cost memory in proportion to the file.
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;  // 1 MiB

// Each line followed by CR LF.
std::string joinLines(const std::vector<std::string>& lines);

// Lines ended by CR LF; a last line without one counts too, an empty text has no lines.
std::vector<std::string> splitLines(std::string_view text);

// The lines of a table text one at a time, as splitLines cuts them, from a TextReader: memory
// holds one line and one piece of the text, however long the text is.
class LineReader {
public:
    explicit LineReader(TextReader& text, std::size_t maxLine = kMaxLineBytes)
        : m_text(text), m_maxLine(maxLine) {}

    // The next line without its CR LF; false once the text (and its checksum) is through.
    // Throws ContainerError: the text's own, and LineTooLong for a line past `maxLine`.
    bool next(std::string& line);
    // The number of the line last given, from 1.
    std::uint64_t lineNumber() const { return m_line; }

private:
    TextReader& m_text;
    std::size_t m_maxLine;
    std::string_view m_piece;  // what the last piece has left
    bool m_ended = false;
    std::uint64_t m_line = 0;
};

// Writes a file under a temporary name beside it and puts it in place only at commit(), so that
// a failed write never leaves a cut-off file where a good one was, nor replaces one. Throws
// ContainerError.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::filesystem::path& file);
    ~ReplacingFile();  // removes the temporary file unless committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void write(std::string_view bytes);
    void commit();

private:
    [[noreturn]] void fail(int error);  // with errno's reason

    std::filesystem::path m_file;
    std::filesystem::path m_temp;
    std::FILE* m_out = nullptr;
    bool m_done = false;
};

// Joins, compresses and enciphers the lines and saves them as `file`, replacing any file of that
// name only once the new one is complete. Throws ContainerError.
void listToFile(const std::vector<std::string>& lines, const std::filesystem::path& file,
                std::int32_t key);

// Reads `file` (a container, or plain text without one) into `lines`, for files small enough to
// hold whole. On any failure it throws ContainerError and leaves `lines` as they were.
void fileToList(std::vector<std::string>& lines, const std::filesystem::path& file,
                std::int32_t key);

// Whole-file helpers for the tools; they throw ContainerError naming the file.
std::string readFileBytes(const std::filesystem::path& file);
void writeFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace velmora::exchange
