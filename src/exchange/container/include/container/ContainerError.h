// The failure of reading or writing an exchange container, with the text the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace velmora::exchange {

class ContainerError : public std::runtime_error {
public:
    // What went wrong, for callers that tell the user in words of their own.
    enum class Reason {
        Other,        // a file that cannot be opened, read or written, and the like
        Folder,       // a folder was given where a file belongs
        Damaged,      // cut short, a damaged header, a stream or checksum that does not hold
        Locked,       // a locked file read without its key, or with a key that is not its own
        Unsupported,  // a container of a kind this reader does not expand
        TooLarge,     // a text longer than the reader takes
        LineTooLong,  // a line longer than the reader takes
    };

    // `message` is shown to the user as it is; `detail` says more for support (may be empty).
    explicit ContainerError(const std::string& message, std::string detail = {},
                            Reason reason = Reason::Other)
        : std::runtime_error(message), m_detail(std::move(detail)), m_reason(reason) {}
    ContainerError(Reason reason, const std::string& message, std::string detail = {})
        : ContainerError(message, std::move(detail), reason) {}

    const std::string& detail() const { return m_detail; }
    Reason reason() const { return m_reason; }

private:
    std::string m_detail;
    Reason m_reason;
};

// The texts the container fails with.
namespace messages {
inline constexpr const char* kMultiArchive =
    "Expand can't handle caMulti archive type in compressed header";
inline constexpr const char* kFileLocked = "File locked -- valid key required";
inline constexpr const char* kBadChecksum = "Bad checksum during expansion -- data may be invalid";
// Every site reads and writes with the same key, so a locked file that does not read with it
// was damaged on its way.
inline constexpr const char* kFileDamaged = "File damaged -- ask the sender to send it again";
// "Unrecognized compression method: " + '"' + name + '"' + " in header"
std::string unrecognizedMethod(const std::string& name);
}  // namespace messages

}  // namespace velmora::exchange
