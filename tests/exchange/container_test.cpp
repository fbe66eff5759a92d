// The exchange container: header layout, choice of method, key stream, checksum rule and the
// exact failure texts.
#include <gtest/gtest.h>

#include "container/Container.h"
#include "lh5/Lh5.h"
#include "test_texts.h"

namespace velmora::test {
namespace {

using namespace velmora::exchange;

constexpr std::int32_t kKey = kExchangeKey;  // 2634 = 0x00000A4A

std::string str(const Bytes& b) {
    return string_of(b);
}

// The message unpackText fails with, or "" when it reads the file.
std::string failure(const std::string& file, std::int32_t key) {
    // Only ContainerError is caught; any other exception escapes and fails the test.
    try {
        unpackText(file, key);
        return "";
    } catch (const ContainerError& e) {
        return e.what();
    }
}

// Writes v little-endian, low byte first, into the four bytes from offset at; the file must
// already be that long.
void set32(std::string& file, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        file[at + i] = static_cast<char>(v >> (8 * i));
    }
}

TEST(Container, StoresAShortTextBehindTheHeader) {
    // The header is 21 bytes: magic at 0–4, method at 5–7, text size at 8–11, archive type at 12,
    // checksum at 13–16 and lock at 17–20, with every number little-endian.
    const std::string file = packText("abc", kKey);
    // The checksum works out as 97 + 98 + 99 + 2634 = 2928 = 0x0B70, written 70 0B 00 00; the
    // whole file is 21 header bytes plus 3.
    const std::string expected(
        "SPIS\x1A"
        "NON"
        "\x03\x00\x00\x00"  // 3 bytes of text
        "\x00"              // single stream
        "\x70\x0B\x00\x00"  // 0x61 + 0x62 + 0x63 + 2634
        "\x02\x00\x00\x00"  // locked with the key
        "\x2B\x68\x63",     // "abc" XOR 4A 0A 00
        24);
    EXPECT_EQ(file, expected);
    EXPECT_EQ(unpackText(file, kKey), "abc");
}

TEST(Container, ChoosesTheMethodByWhatCompressionSaves) {
    // Short texts stay NON however repetitive they are: 21 bytes of one letter would have to
    // compress to nothing to save 21 bytes.
    const struct {
        const char* name;
        std::string text;
        const char* method;
    } cases[] = {
        {"empty", "", "NON"},
        {"one byte", "a", "NON"},
        {"20 bytes", std::string(20, 'a'), "NON"},
        {"21 bytes that compress to more than nothing", std::string(21, 'a'), "NON"},
        {"repetitive", std::string(500, 'a'), "LH5"},
        {"table rows", str(thai_rows(30000)), "LH5"},
        {"incompressible", str(random_bytes(5000, 7)), "NON"},
    };
    // Every text, whichever method it gets, must report its own size, archive type 0 and lock 2
    // under a nonzero key, and must read back unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = packText(c.text, kKey);
        const auto header = readHeader(file);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->method, c.method);
        EXPECT_EQ(header->size, c.text.size());
        EXPECT_EQ(header->archiveType, 0);
        EXPECT_EQ(header->lock, 2u);
        if (std::string(c.method) == "NON") {
            EXPECT_EQ(file.size(), kHeaderSize + c.text.size());
        }
        EXPECT_EQ(unpackText(file, kKey), c.text);
    }
}

TEST(Container, CompressesOnlyWhenTheStreamSavesTheHeader) {
    // Random bytes then a run of blanks, growing until the stream is exactly 21 and then 20
    // bytes shorter than the text.
    const std::string noise = str(random_bytes(200, 8));
    bool saw_21 = false;
    bool saw_20 = false;
    // Blanks are added one at a time, up to 399 of them, until both a 21-byte and a 20-byte saving
    // have been seen; texts with any other saving are skipped.
    for (std::size_t run = 0; run < 400 && !(saw_21 && saw_20); ++run) {
        const std::string text = noise + std::string(run, ' ');
        const auto packed = lh5::compress(bytes_of(text));
        // saved is signed because the stream can be longer than the text.
        const auto saved = static_cast<long>(text.size()) - static_cast<long>(packed.size());
        if (saved != 21 && saved != 20) {
            continue;
        }
        SCOPED_TRACE("saved " + std::to_string(saved));
        const std::string file = packText(text, kKey);
        // Saving exactly the header's 21 bytes is enough for LH5, while one byte less keeps the
        // text stored.
        EXPECT_EQ(readHeader(file)->method, saved == 21 ? "LH5" : "NON");
        (saved == 21 ? saw_21 : saw_20) = true;
    }
    // If no length hits either saving, the test fails rather than passing with nothing checked.
    EXPECT_TRUE(saw_21 && saw_20) << "no text hit the boundary; change the noise";
}

TEST(Container, PayloadIsTheStreamUnderTheKeyStreamFromItsFirstByte) {
    const Bytes text = thai_rows(5000);
    const std::string file = packText(str(text), kKey);
    const Bytes stream = lh5::compress(text);
    ASSERT_EQ(file.size(), kHeaderSize + stream.size());
    // These are key 2634 as little-endian bytes: payload byte i is stream byte i XORed with key
    // byte i mod 4, counting from the first payload byte.
    const std::uint8_t key_bytes[4] = {0x4A, 0x0A, 0x00, 0x00};
    for (std::size_t i = 0; i < stream.size(); ++i) {
        ASSERT_EQ(static_cast<std::uint8_t>(file[kHeaderSize + i]), stream[i] ^ key_bytes[i % 4])
            << "at " << i;
    }
    // Without a key the payload is the plain stream and the file is open.
    const std::string open = packText(str(text), 0);
    EXPECT_EQ(open.substr(kHeaderSize), str(stream));
    // Key 0 writes lock 0 and leaves the stream as it is.
    EXPECT_EQ(readHeader(open)->lock, 0u);
}

TEST(Container, ChecksumIsTheByteSumPlusTheKey) {
    // Bytes at 0x80 and above must be summed as unsigned: 3 × 255 + 161 + 13 + 10 + 3000 × 251 =
    // 753949.
    const std::string text = "\xFF\xFF\xFF\xA1\r\n" + std::string(3000, '\xFB');
    std::uint32_t sum = 0;
    for (unsigned char c : text) {
        sum += c;
    }
    // With the key added that is 756583; the 0x7FFFFFFF key checks that a large key is added as
    // unsigned, and key 0 leaves the bare sum.
    EXPECT_EQ(readHeader(packText(text, kKey))->checksum, sum + 2634);
    EXPECT_EQ(readHeader(packText(text, 0x7FFFFFFF))->checksum, sum + 0x7FFFFFFFu);
    EXPECT_EQ(readHeader(packText(text, 0))->checksum, sum);
}

TEST(Container, FailsWithTheExactTexts) {
    const std::string text = str(thai_rows(4000));
    const std::string locked_lh5 = packText(text, kKey);
    const std::string locked_stored = packText("short text", kKey);
    const std::string open_lh5 = packText(text, 0);
    const std::string open_stored = packText("short text", 0);
    ASSERT_EQ(readHeader(locked_lh5)->method, "LH5");

    // Overwrites bytes of a copy at an offset: 12 is the archive type and 5 the method.
    auto with = [](std::string file, std::size_t at, const std::string& bytes) {
        file.replace(at, bytes.size(), bytes);
        return file;
    };
    // Flips the lowest bit of the checksum's low byte, at offset 13.
    auto checksum_off = [](std::string file) {
        file[13] = static_cast<char>(file[13] ^ 1);
        return file;
    };
    // XORs one payload byte, counted from the end of the header, with 0x5A.
    auto payload_flipped = [](std::string file, std::size_t at) {
        file[kHeaderSize + at] = static_cast<char>(file[kHeaderSize + at] ^ 0x5A);
        return file;
    };

    const std::string locked = "File locked -- valid key required";
    const std::string damaged = "File damaged -- ask the sender to send it again";
    const std::string bad_sum = "Bad checksum during expansion -- data may be invalid";
    const struct {
        const char* name;
        std::string file;
        std::int32_t key;
        std::string message;
    } cases[] = {
        {"archive type 1", with(locked_lh5, 12, "\x01"), kKey,
         "Expand can't handle caMulti archive type in compressed header"},
        {"unknown method", with(locked_lh5, 5, "XYZ"), kKey,
         "Unrecognized compression method: \"XYZ\" in header"},
        {"locked, read without a key", locked_lh5, 0, locked},
        {"locked, read with another key", locked_lh5, 2635, locked},
        {"locked and stored, read with another key", locked_stored, 77, locked},
        // Every site reads with the same key: what does not read with it was damaged.
        {"locked, checksum changed", checksum_off(locked_lh5), kKey, damaged},
        {"locked, payload damaged", payload_flipped(locked_lh5, 40), kKey, damaged},
        {"locked and stored, cut short", locked_stored.substr(0, locked_stored.size() - 1), kKey,
         damaged},
        {"locked with another key", packText(text, 7), kKey, damaged},
        // A stream that expanded under another key was deciphered right: its checksum is wrong.
        {"locked, checksum changed, read with its own other key", checksum_off(packText(text, 7)),
         7, damaged},
        {"open, checksum changed", checksum_off(open_lh5), kKey, bad_sum},
        {"open and stored, checksum changed", checksum_off(open_stored), kKey, bad_sum},
        {"open, payload damaged", payload_flipped(open_lh5, 40), kKey, bad_sum},
        {"open, stream cut short", open_lh5.substr(0, open_lh5.size() - 10), 0, bad_sum},
    };
    // Locked files that fail under kKey are reported damaged; under another key the cases give
    // locked, except where the stream expands under that key and only the checksum is off; open
    // files with a wrong sum get bad_sum under either key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure(c.file, c.key), c.message);
    }
}

TEST(Container, AcceptsTheChecksumsTheRuleAllows) {
    const std::string text = "a text of more than twenty bytes, a text of more than twenty bytes";
    std::uint32_t sum = 0;
    for (unsigned char c : text) {
        sum += c;
    }
    // A stored text with checksum 0 is taken as it is.
    std::string stored = packText("twelve bytes", kKey);
    set32(stored, 13, 0);
    EXPECT_EQ(unpackText(stored, kKey), "twelve bytes");
    // A locked file whose checksum is the plain sum.
    std::string plain_sum = packText(text, kKey);
    set32(plain_sum, 13, sum);
    EXPECT_EQ(unpackText(plain_sum, kKey), text);
    // Lock 1: a key is needed and enters the checksum, but the payload is not enciphered.
    std::string lock1 = packText(text, 0);
    set32(lock1, 17, 1);
    set32(lock1, 13, sum + kKey);
    EXPECT_EQ(unpackText(lock1, kKey), text);
    EXPECT_EQ(failure(lock1, 0), "File locked -- valid key required");
}

TEST(Container, ReadsFilesWithoutTheMagicAsPlainTextButNotADamagedHeader) {
    for (const std::string& plain :
         {std::string("\"a\",\"b\"\r\n"), std::string("TR_NO,PAP_NO,\r\n"), std::string("SQL")}) {
        // Text that does not start with the magic comes back byte for byte, even the three-byte
        // SQL, which is shorter than a header.
        EXPECT_EQ(unpackText(plain, kKey), plain);
    }
    const std::string file = packText(str(thai_rows(4000)), kKey);
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } damaged[] = {
        {"cut inside the header", file.substr(0, 12), "cut short inside its 21-byte header (12"},
        {"the magic alone", file.substr(0, 5), "cut short inside its 21-byte header (5"},
        {"the start of the magic", "SPIS", "cut short inside its 21-byte header (4"},
        {"one byte of the magic changed", "SPIS\x1B" + file.substr(5),
         "Damaged exchange file header: it starts with \"SPIS\\x1B\""},
        {"the magic gone, the method in place", std::string(5, '\0') + file.substr(5),
         "Damaged exchange file header"},
    };
    // Each damaged header must raise ContainerError with reason Damaged and never fall back to
    // plain text; messages are matched as substrings, so the count after the parenthesis tells the
    // short cases apart.
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        try {
            unpackText(c.bytes, kKey);
            FAIL() << "read as plain text";
        } catch (const ContainerError& e) {
            EXPECT_EQ(e.reason(), ContainerError::Reason::Damaged);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Container, EmptyTextIsAHeaderAloneAndReadsBack) {
    const std::string file = packText("", kKey);
    // An empty text is stored, so the file is exactly kHeaderSize bytes.
    EXPECT_EQ(file.size(), kHeaderSize);
    EXPECT_EQ(unpackText(file, kKey), "");
}

TEST(Container, RefusesATextOverTheLimitBeforeExpandingIt) {
    const std::string file = packText(std::string(5000, 'z'), kKey);
    // The third argument is the largest text accepted: exactly 5000 passes, and 4999 throws.
    EXPECT_EQ(unpackText(file, kKey, 5000), std::string(5000, 'z'));
    EXPECT_THROW(unpackText(file, kKey, 4999), ContainerError);

    // A header that announces more than any exchange file holds is refused from the header,
    // however little follows it.
    std::string huge = file;
    // The size field at offset 8 is set one above kMaxTableText, while the payload stays that of
    // the 5000-byte text.
    set32(huge, 8, std::uint32_t(kMaxTableText + 1));
    try {
        // Constructing the reader alone must throw, so the limit is checked from the header before
        // any expansion.
        TextReader reader(TextReader::InMemory{huge}, kKey);
        FAIL() << "opened";
    } catch (const ContainerError& e) {
        EXPECT_EQ(e.reason(), ContainerError::Reason::TooLarge);
        // The message gives the announced size and the limit, and kMaxTableText is 1073741824,
        // that is 2^30.
        EXPECT_NE(std::string(e.what()).find("1073741825 bytes, more than the 1073741824"),
                  std::string::npos)
            << e.what();
    }
}

// The text comes a piece at a time, and the checksum, which covers all of it, is checked when the
// last piece is read: a reader of the pieces learns of a damaged file only there.
TEST(Container, ReadsTheTextInPiecesAndChecksItAtTheEnd) {
    const std::string text = str(thai_rows(3'000'000));
    for (const std::int32_t key : {kKey, 0}) {
        SCOPED_TRACE(key);
        const std::string file = packText(text, key);
        // The reader hands out pieces until next() returns an empty view.
        TextReader reader(TextReader::InMemory{file}, key);
        std::string read;
        std::size_t pieces = 0;
        for (std::string_view piece = reader.next(); !piece.empty(); piece = reader.next()) {
            // No piece exceeds 65536 + 256 = 65792 bytes.
            EXPECT_LE(piece.size(), (std::size_t{1} << 16) + 256);
            read.append(piece);
            ++pieces;
        }
        EXPECT_EQ(read, text);
        // More than 40 pieces shows that the text really was split rather than returned whole.
        EXPECT_GT(pieces, 40u);

        std::string damaged = file;
        damaged[13] = static_cast<char>(damaged[13] ^ 1);  // the checksum
        TextReader late(TextReader::InMemory{damaged}, key);
        std::size_t given = 0;
        try {
            for (std::string_view piece = late.next(); !piece.empty(); piece = late.next()) {
                given += piece.size();
            }
            FAIL() << "no error";
        } catch (const ContainerError& e) {
            EXPECT_EQ(e.reason(), ContainerError::Reason::Damaged);
        }
        // More than half the text was handed out before the error, so the checksum is checked only
        // after the last piece, not up front.
        EXPECT_GT(given, text.size() / 2);
    }
}

TEST(Container, MethodsItDoesNotWriteAreRefusedByName) {
    std::string file = packText("more than twenty bytes here", 0);
    // RLE is written over the method at offset 5, and its message differs from the one for the
    // unrecognized XYZ.
    file.replace(5, 3, "RLE");
    EXPECT_EQ(failure(file, 0), "Compression method \"RLE\" is not supported");
}

}  // namespace
}  // namespace velmora::test
