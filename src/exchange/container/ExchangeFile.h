// Exchange files on disk: table text as lines, written to and read from a container file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::exchange {

// Each line followed by CR LF.
std::string joinLines(const std::vector<std::string>& lines);

// Lines ended by CR LF; a last line without one counts too, an empty text has no lines.
std::vector<std::string> splitLines(std::string_view text);

// Joins, compresses and enciphers the lines and saves them as `file`, replacing any file of that
// name only once the new one is complete. Throws ContainerError.
void listToFile(const std::vector<std::string>& lines, const std::filesystem::path& file,
                std::int32_t key);

// Reads `file` (a container, or plain text without one) into `lines`. On any failure it throws
// ContainerError and leaves `lines` as they were.
void fileToList(std::vector<std::string>& lines, const std::filesystem::path& file,
                std::int32_t key);

// Whole-file helpers for the tools; they throw ContainerError naming the file.
std::string readFileBytes(const std::filesystem::path& file);
void writeFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace velmora::exchange
