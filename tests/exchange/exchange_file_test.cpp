// Exchange files on disk: lines to a container file and back, replacement, failures.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>
#include <fstream>

#include "container/Container.h"
#include "container/ExchangeFile.h"
#include "smalldisk.h"
#include "test_texts.h"

namespace velmora::test {
namespace {

using namespace velmora::exchange;
namespace fs = std::filesystem;

// Fixture giving each test its own empty folder under the system temp directory. The folder name
// joins the process id and the test name, so concurrent runs and different tests never share
// files.
class ExchangeFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("velmora-exchange-" + std::to_string(::getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears anything left under the same name by an earlier run that never reached TearDown,
        // so every test starts from an empty folder.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

TEST_F(ExchangeFile, LinesComeBackAsTheyWere) {
    std::vector<std::string> many;
    // The large case is built through splitLines, so it holds only line shapes that reading can
    // produce, whatever bytes thai_rows returns.
    const std::string rows = string_of(thai_rows(20'000'000));
    many = splitLines(rows);
    const struct {
        const char* name;
        std::vector<std::string> lines;
    } cases[] = {
        {"no lines", {}},
        {"one empty line", {""}},
        {"Thai text", {"\"\xCA\xC1\xCB\xDD\xD4\xA7\",\"2567\"", "", "\"\xB9\xD2\xA7\""}},
        {"a lone CR and a lone LF stay inside their lines", {"a\rb", "c\nd"}},
        {"20 MB of table rows", many},
    };
    // Every case writes to this one path, so each write also replaces the previous case's file.
    const fs::path file = m_dir / "P10680-01.pap";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listToFile(c.lines, file, kExchangeKey);
        // The vector starts non-empty so the check proves fileToList replaces its contents. If it
        // appended instead, the "no lines" case would still hold "left from before".
        std::vector<std::string> read{"left from before"};
        fileToList(read, file, kExchangeKey);
        EXPECT_EQ(read, c.lines);
    }
    // Only the last case's file is left at this point, so the header checked is the one written
    // for the 20 MB rows.
    EXPECT_EQ(readHeader(readFileBytes(file))->method, "LH5");
}

TEST_F(ExchangeFile, LinesEndAtCrLf) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\nb\r\n", {"a\nb"}},
    };
    for (const auto& c : cases) {
        // Lines split only at CR LF, and a final CR LF ends the last line without adding an empty
        // one. So "a\r\nb\r\n" and "a\r\nb" both give {"a","b"}, while "a\nb\r\n" keeps its bare
        // LF inside a single line.
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
    }
    // Every line, the last included, gets a CR LF, so joinLines followed by splitLines gives
    // {"a","","b"} back.
    EXPECT_EQ(joinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST_F(ExchangeFile, ReplacesAnExistingFileAndLeavesNothingElse) {
    const fs::path file = m_dir / "R10680.pap";
    listToFile({"first", "version", "with more lines than the second"}, file, kExchangeKey);
    listToFile({"second"}, file, kExchangeKey);
    std::vector<std::string> read;
    fileToList(read, file, kExchangeKey);
    EXPECT_EQ(read, std::vector<std::string>{"second"});
    // Exactly one entry in the folder shows that replacing the file left no temporary or earlier
    // copy beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(ExchangeFile, FailedReadLeavesTheLinesAlone) {
    const fs::path file = m_dir / "P.pap";
    listToFile({"\"1\",\"2\"", "\"3\",\"4\""}, file, kExchangeKey);
    const std::vector<std::string> before{"kept"};
    std::vector<std::string> lines = before;
    try {
        // 1234 is any key other than kExchangeKey; the failure is identified by its exact message.
        fileToList(lines, file, 1234);
        FAIL() << "read with the wrong key";
    } catch (const ContainerError& e) {
        EXPECT_STREQ(e.what(), "File locked -- valid key required");
    }
    // A read that throws must leave the caller's vector exactly as it was, both for a wrong key
    // and, below, for a missing file.
    EXPECT_EQ(lines, before);
    EXPECT_THROW(fileToList(lines, m_dir / "missing.pap", kExchangeKey), ContainerError);
    EXPECT_EQ(lines, before);
}

TEST_F(ExchangeFile, ReadsAPlainTextFile) {
    const fs::path file = m_dir / "plain.txt";
    // A file with no container header, just CR LF lines, is accepted and split as it stands.
    std::ofstream(file, std::ios::binary) << "\"a\",\"b\"\r\n\"c\",\"d\"\r\n";
    std::vector<std::string> lines;
    fileToList(lines, file, kExchangeKey);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"a\",\"b\"", "\"c\",\"d\""}));
}

TEST_F(ExchangeFile, WriteIntoAMissingFolderFails) {
    // A missing parent folder is reported as a ContainerError and is not created.
    EXPECT_THROW(listToFile({"x"}, m_dir / "no such folder" / "P.pap", kExchangeKey),
                 ContainerError);
}

// A write the disk has no room for says so, and leaves neither the file nor its temporary.
TEST(ExchangeFileOnAFullDisk, AFailedWriteSaysWhy) {
    // 256 << 10 is 262,144 bytes, so the 1 << 20 = 1,048,576-byte write below cannot fit; the test
    // is skipped with disk.why() when the small disk is unavailable.
    SmallDisk disk(256 << 10);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    try {
        writeFileBytes(disk.file("P.pap"), std::string(1 << 20, 'x'));
        ADD_FAILURE() << "the file fitted";
    } catch (const ContainerError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot write file \"" + disk.file("P.pap") + "\": No space left on device");
    }
    // An empty listing means neither the target nor any temporary file survived the failed write.
    EXPECT_EQ(disk.listing(), "");
}

}  // namespace
}  // namespace velmora::test
