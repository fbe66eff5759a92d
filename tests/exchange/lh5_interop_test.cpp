// The codec against a standard LHA archiver: its -lh5- streams expand here, and ours expand
// there.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "lh5/Lh5.h"
#include "lha_archive.h"
#include "test_texts.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// The fixture folder is compiled in through VELMORA_EXCHANGE_TEST_DATA, and each case pairs
// NAME.lzh with the plain NAME.txt it must expand to.
const fs::path kData = VELMORA_EXCHANGE_TEST_DATA;

TEST(Lh5Interop, ExpandsStreamsOfAStandardArchiver) {
    // Made by make-fixtures with jlha: several blocks, runs, a match one window back, a short
    // text.
    for (const char* name : {"rows", "runs", "short"}) {
        SCOPED_TRACE(name);
        const LhaMember member =
            read_first_member(read_bytes(kData / (std::string(name) + ".lzh")));
        // Only -lh5- members are fed to lh5::expand, so a fixture stored by another method stops
        // here instead of failing as a garbled comparison.
        ASSERT_EQ(member.method, "-lh5-");
        const Bytes text = read_bytes(kData / (std::string(name) + ".txt"));
        ASSERT_EQ(member.original_size, text.size());
        // The header's original size is passed as the number of bytes expand must produce.
        const Bytes expanded = lh5::expand(member.data, member.original_size);
        EXPECT_EQ(expanded, text);
        // This compares lha_crc16 with the CRC the archiver stored, which also checks the helper
        // that level0_archive relies on.
        EXPECT_EQ(lha_crc16(expanded), member.crc);
    }
}

class Lh5ByStandardArchiver : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name go into the directory name, so parallel runs and the
        // two tests of this fixture never share files; TearDown removes it whole.
        m_dir = fs::temp_directory_path() /
                ("velmora-lh5-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // What the installed lha makes of `stream`; skips the test when there is none.
    std::optional<Bytes> expand_there(const Bytes& stream, const Bytes& original,
                                      const std::string& name) {
        const fs::path archive = m_dir / (name + ".lzh");
        write_bytes(archive, level0_archive(stream, original));
        return expand_with_lha(archive);
    }

    fs::path m_dir;
};

TEST_F(Lh5ByStandardArchiver, ExpandsOurStreams) {
    const struct {
        const char* name;
        Bytes text;
    } cases[] = {
        {"one", {0x41}},
        {"rows", read_bytes(kData / "rows.txt")},
        {"runs", read_bytes(kData / "runs.txt")},
        {"noise", random_bytes(30000, 4)},
        {"blanks", Bytes(70000, 0x20)},
        {"many", thai_rows(400000)},
        {"fibonacci", fibonacci_text()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto expanded = expand_there(lh5::compress(c.text), c.text, c.name);
        // GTEST_SKIP returns from the test, so without lha the loop stops at its first case.
        if (!expanded) {
            GTEST_SKIP() << "no lha installed";
        }
        EXPECT_EQ(*expanded, c.text);
    }
}

TEST_F(Lh5ByStandardArchiver, AgreesOnTheInitialWindow) {
    // The stream's match copies from before the first output byte, so its result depends on what
    // the initial window holds; the two blanks in "x  x" show that ours reads spaces there.
    const Bytes stream = literal_then_match_reaching_before_start();
    const Bytes ours = lh5::expand(stream, 4);
    EXPECT_EQ(string_of(ours), "x  x");
    // Our result is passed as the original, so the archive header's size and CRC describe it and
    // only the bytes lha prints are compared.
    const auto theirs = expand_there(stream, ours, "window");
    if (!theirs) {
        GTEST_SKIP() << "no lha installed";
    }
    EXPECT_EQ(*theirs, ours);
}

}  // namespace
}  // namespace velmora::test
