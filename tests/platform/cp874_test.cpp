/*
 * Compares the code-page converter with glibc's iconv for each of the 256 single bytes. It also
 * checks that characters the code page lacks become question marks, and that the file decoder
 * reads UTF-8, UTF-8 with a byte-order mark, or code-page bytes.
 */
#include "platform/Cp874.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <QByteArray>

using namespace velmora;

namespace {
// glibc's converter, independent of ours. Empty optional when the byte has no character.
std::optional<QString> iconvDecode(unsigned char byte) {
    // A converter is opened and closed for each byte, so no state carries from one conversion to
    // the next.
    iconv_t cd = iconv_open("UTF-8", "CP874");
    if (cd == iconv_t(-1))
        return std::nullopt;
    char in[1] = {char(byte)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1))
        return std::nullopt;
    // outp minus out is the count of UTF-8 bytes iconv wrote.
    return QString::fromUtf8(out, int(outp - out));
}
}  // namespace

TEST(Cp874, EveryByteAgreesWithTheSystemConverter) {
    for (int b = 0; b < 256; ++b) {
        const std::optional<QString> expected = iconvDecode(static_cast<unsigned char>(b));
        const QString ours = fromCp874(QByteArray(1, char(b)));
        // A defined byte must decode to the same text and encode back to itself; a byte without a
        // character must decode to U+FFFD.
        if (expected) {
            EXPECT_EQ(ours, *expected) << "byte " << b;
            EXPECT_EQ(toCp874(ours), QByteArray(1, char(b))) << "byte " << b;
        } else {
            EXPECT_EQ(ours, QString(QChar(0xFFFD))) << "byte " << b;
        }
    }
}

TEST(Cp874, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // Each missing character gives one '?'. The emoji, two UTF-16 units, gives a single '?', and
    // the spaces are kept.
    EXPECT_EQ(toCp874(QStringLiteral("ก€ é 日本 😀 ??")), QByteArray("\xA1\x80 ? ?? ? ??"));
    EXPECT_EQ(fromCp874(toCp874(QStringLiteral("นางสาว สมศรี ใจดี"))),
              QStringLiteral("นางสาว สมศรี ใจดี"));
}

TEST(Cp874, FilesInEitherEncoding) {
    const QString thai = QStringLiteral("โรงพยาบาล");
    EXPECT_EQ(decodeUtf8OrCp874(thai.toUtf8()), thai);
    // A leading UTF-8 byte-order mark is dropped.
    EXPECT_EQ(decodeUtf8OrCp874("\xEF\xBB\xBF" + thai.toUtf8()), thai);
    // Bytes that are not valid UTF-8 are read as the code page.
    EXPECT_EQ(decodeUtf8OrCp874(toCp874(thai)), thai);
}
