// A small disk of a test's own: a tmpfs of a given size mounted on a new temporary folder, so
// that a full disk is met as the program meets it (SQLite's own "database or disk is full", a
// write that fails with ENOSPC), not imitated. Mounting needs root, as the suite has on the
// build machines and in CI; where it cannot mount, mounted() is false and why() says why, for
// GTEST_SKIP.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::test {

class SmallDisk {
public:
    explicit SmallDisk(std::int64_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& why() const { return m_why; }
    // The folder the disk is mounted on.
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + '/' + name; }
    // The names in the folder, sorted: what a failed command left behind.
    std::string listing() const;
    // Fills the disk with a file of its own until no more than `bytes` are left.
    void leave(std::int64_t bytes);
    // Removes that file again.
    void unfill();

private:
    std::string m_path;
    std::string m_why;
    bool m_mounted = false;
};

}  // namespace velmora::test
