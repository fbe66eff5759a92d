// velmora-exchange run as a program: its files, its output and its exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "container/Container.h"
#include "container/ExchangeFile.h"
#include "test_texts.h"

namespace velmora::test {
namespace {

using namespace velmora::exchange;
namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string output;  // stdout and stderr together
};

class ExchangeTool : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("velmora-tool-" + std::to_string(::getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // `shell` goes before the tool, e.g. a resource limit.
    ToolRun run(const std::string& arguments, const std::string& shell = {}) {
        const std::string command = "cd '" + m_dir.string() + "' && " + shell +
                                    "'" VELMORA_EXCHANGE_TOOL "' " + arguments + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ToolRun r{-1, ""};
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            r.output.append(buffer.data(), n);
        }
        const int status = ::pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    fs::path m_dir;
};

TEST_F(ExchangeTool, PackThenUnpackGivesBackEveryByte) {
    for (const Bytes& input :
         {Bytes{}, Bytes{0x00, 0x0A, 0xFF}, thai_rows(100000), random_bytes(3000, 9)}) {
        writeFileBytes(m_dir / "in.txt", string_of(input));
        const ToolRun pack = run("pack in.txt out.pap");
        ASSERT_EQ(pack.status, 0) << pack.output;
        EXPECT_EQ(unpackText(readFileBytes(m_dir / "out.pap"), kExchangeKey), string_of(input));
        const ToolRun unpack = run("unpack out.pap back.txt");
        ASSERT_EQ(unpack.status, 0) << unpack.output;
        EXPECT_EQ(readFileBytes(m_dir / "back.txt"), string_of(input));
    }
}

TEST_F(ExchangeTool, KeyOptionChangesTheKey) {
    writeFileBytes(m_dir / "in.txt", string_of(thai_rows(2000)));
    ASSERT_EQ(run("--key 7 pack in.txt seven.pap").status, 0);
    // Every site reads with the same key: to a site, what does not read with it was damaged.
    const ToolRun standard = run("unpack seven.pap out.txt");
    EXPECT_EQ(standard.status, 1);
    EXPECT_NE(standard.output.find("File damaged -- ask the sender to send it again"),
              std::string::npos)
        << standard.output;
    EXPECT_FALSE(fs::exists(m_dir / "out.txt"));
    // With a key of its own the user may have the wrong one.
    const ToolRun wrong = run("--key 8 unpack seven.pap out.txt");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.output.find("File locked -- valid key required"), std::string::npos)
        << wrong.output;
    EXPECT_FALSE(fs::exists(m_dir / "out.txt"));
    EXPECT_EQ(run("unpack --key=7 seven.pap out.txt").status, 0);
    EXPECT_EQ(readFileBytes(m_dir / "out.txt"), readFileBytes(m_dir / "in.txt"));
}

TEST_F(ExchangeTool, InspectShowsTheHeaderAndTheVerdict) {
    // A name of no kind: the container alone is judged (records are exchange_text_tool_test's).
    writeFileBytes(m_dir / "in.txt", string_of(thai_rows(30000)));
    ASSERT_EQ(run("pack in.txt text.pap").status, 0);
    const ToolRun good = run("inspect text.pap");
    EXPECT_EQ(good.status, 0);
    for (const char* line : {"magic:         SPIS^Z", "method:        LH5", "text size:     30",
                             "archive type:  0", "lock:          2", "verdict:       good"}) {
        EXPECT_NE(good.output.find(line), std::string::npos) << line << "\n" << good.output;
    }
    std::string damaged = readFileBytes(m_dir / "text.pap");
    damaged[15] = static_cast<char>(damaged[15] ^ 0x10);  // inside the checksum
    writeFileBytes(m_dir / "bad.pap", damaged);
    const ToolRun bad = run("inspect bad.pap");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(
        bad.output.find("verdict:       FAILED: File damaged -- ask the sender to send it again"),
        std::string::npos)
        << bad.output;
}

TEST_F(ExchangeTool, UnpacksATextLargerThanItsMemoryAPieceAtATime) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    // 8 KB that expand to 64 MB, in a process allowed 130 MB of address space in all: the text
    // goes to its file as it is expanded, never whole in memory.
    std::string zeros(64u << 20, '0');
    zeros[12345678] = '1';
    writeFileBytes(m_dir / "zeros.txt", zeros);
    ASSERT_EQ(run("pack zeros.txt zeros.pap").status, 0);
    const ToolRun r = run("unpack zeros.pap zeros.out", "ulimit -v 130000; ");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(readFileBytes(m_dir / "zeros.out"), zeros);
}

// A folder given where a file belongs is named as a folder, by every command.
TEST_F(ExchangeTool, AFolderIsNoFile) {
    fs::create_directory(m_dir / "P-folder.pap");
    for (const char* arguments : {"inspect P-folder.pap", "unpack P-folder.pap out.txt",
                                  "to-csv P-folder.pap out.csv", "pack P-folder.pap out.pap"}) {
        const ToolRun r = run(arguments);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_NE(r.output.find("\"P-folder.pap\" is a folder"), std::string::npos)
            << arguments << "\n"
            << r.output;
        EXPECT_EQ(r.output.find("bad_alloc"), std::string::npos) << r.output;
    }
    EXPECT_FALSE(fs::exists(m_dir / "out.txt"));
}

TEST_F(ExchangeTool, RefusesWrongUse) {
    for (const char* arguments : {"", "pack", "pack only-one", "compress a b", "--key -3 inspect x",
                                  "--key abc inspect x", "--key", "--verbose inspect x"}) {
        const ToolRun r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << arguments;
    }
    const ToolRun missing = run("inspect no-such.pap");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("no-such.pap"), std::string::npos) << missing.output;
}

}  // namespace
}  // namespace velmora::test
