// The failure of reading or writing an exchange container, with the text the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace velmora::exchange {

class ContainerError : public std::runtime_error {
public:
    // `message` is shown to the user as it is; `detail` says more for support (may be empty).
    explicit ContainerError(const std::string& message, std::string detail = {})
        : std::runtime_error(message), m_detail(std::move(detail)) {}

    const std::string& detail() const { return m_detail; }

private:
    std::string m_detail;
};

// The texts the container fails with.
namespace messages {
inline constexpr const char* kMultiArchive =
    "Expand can't handle caMulti archive type in compressed header";
inline constexpr const char* kFileLocked = "File locked -- valid key required";
inline constexpr const char* kBadChecksum = "Bad checksum during expansion -- data may be invalid";
// "Unrecognized compression method: " + '"' + name + '"' + " in header"
std::string unrecognizedMethod(const std::string& name);
}  // namespace messages

}  // namespace velmora::exchange
