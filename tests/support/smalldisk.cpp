/*
 * Makes a temporary folder, mounts a size-limited tmpfs on it, and unmounts and deletes it on
 * destruction. leave fills the mount with a file named "filler" until only the given bytes remain,
 * unfill deletes that file, and listing names everything else. If the folder or the mount cannot
 * be made, the reason is kept and the object stays unmounted. The destructor still removes any
 * folder it made.
 */
#include "smalldisk.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace velmora::test {

namespace fs = std::filesystem;

SmallDisk::SmallDisk(std::int64_t bytes) {
    std::string pattern = (fs::temp_directory_path() / "velmora-disk-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        m_why = std::string("no temporary folder: ") + std::strerror(errno);
        return;
    }
    m_path = pattern;
    // The size is rounded up to whole kibibytes: 5000 bytes gives size=5k, which is 5120 bytes.
    const std::string options = "size=" + std::to_string((bytes + 1023) / 1024) + "k,mode=0755";
    if (::mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        m_why = std::string("cannot mount a small disk (needs root): ") + std::strerror(errno);
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH lets the unmount go through even while a test still holds a file open on the
    // disk.
    if (m_mounted)
        ::umount2(m_path.c_str(), MNT_DETACH);
    if (!m_path.empty()) {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
}

std::string SmallDisk::listing() const {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload is used, so a folder that cannot be read gives an empty listing
    // instead of an exception.
    for (const fs::directory_entry& e : fs::directory_iterator(m_path, error))
        if (e.path().filename() != "filler")
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : " ") + n;
    return out;
}

void SmallDisk::leave(std::int64_t bytes) {
    // Append mode lets a second call to leave add to the existing filler instead of truncating it
    // and freeing the space first.
    std::FILE* filler = std::fopen(file("filler").c_str(), "ab");
    if (!filler)
        return;
    const std::vector<char> block(4096, 'x');
    struct statvfs s {};
    // Each round writes at most the excess over `bytes`, up to one 4096-byte block, flushes, and
    // reads the free space again. A short write or a failed flush, as when the disk is full, ends
    // the loop.
    while (::statvfs(m_path.c_str(), &s) == 0 &&
           std::int64_t(s.f_bavail) * std::int64_t(s.f_frsize) > bytes) {
        const std::int64_t over = std::int64_t(s.f_bavail) * std::int64_t(s.f_frsize) - bytes;
        const std::size_t n = std::size_t(std::min<std::int64_t>(over, 4096));
        if (std::fwrite(block.data(), 1, n, filler) != n || std::fflush(filler) != 0)
            break;
    }
    std::fclose(filler);
}

void SmallDisk::unfill() {
    std::error_code ignored;
    fs::remove(file("filler"), ignored);
}

}  // namespace velmora::test
