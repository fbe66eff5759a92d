#include "Cp874.h"

#include <QStringDecoder>
#include <array>

namespace velmora {

namespace {

constexpr char16_t kUndefined = 0xFFFD;

// 0x80..0xFF; 0x00..0x7F are ASCII.
constexpr std::array<char16_t, 128> makeHighHalf() {
    std::array<char16_t, 128> table{};
    for (auto& c : table)
        c = kUndefined;
    table[0x80 - 0x80] = 0x20AC;
    table[0x85 - 0x80] = 0x2026;
    table[0x91 - 0x80] = 0x2018;
    table[0x92 - 0x80] = 0x2019;
    table[0x93 - 0x80] = 0x201C;
    table[0x94 - 0x80] = 0x201D;
    table[0x95 - 0x80] = 0x2022;
    table[0x96 - 0x80] = 0x2013;
    table[0x97 - 0x80] = 0x2014;
    table[0xA0 - 0x80] = 0x00A0;
    for (int b = 0xA1; b <= 0xDA; ++b)
        table[b - 0x80] = char16_t(0x0E01 + (b - 0xA1));
    for (int b = 0xDF; b <= 0xFB; ++b)
        table[b - 0x80] = char16_t(0x0E3F + (b - 0xDF));
    return table;
}

constexpr std::array<char16_t, 128> kHighHalf = makeHighHalf();

char encodeOne(char16_t c) {
    if (c < 0x80)
        return char(c);
    if (c >= 0x0E01 && c <= 0x0E3A)
        return char(0xA1 + (c - 0x0E01));
    if (c >= 0x0E3F && c <= 0x0E5B)
        return char(0xDF + (c - 0x0E3F));
    for (int i = 0; i < 0x21; ++i)  // the few characters of 0x80..0xA0
        if (kHighHalf[i] == c && c != kUndefined)
            return char(0x80 + i);
    return '?';
}

}  // namespace

QString fromCp874(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar(u < 0x80 ? char16_t(u) : kHighHalf[u - 0x80]);
    }
    return text;
}

char toCp874Byte(char16_t c) {
    return encodeOne(c);
}

QByteArray toCp874(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A character outside the basic plane is two UTF-16 units but one '?'.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append(encodeOne(c.unicode()));
    }
    return bytes;
}

QString decodeUtf8OrCp874(const QByteArray& bytes) {
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(body.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    return fromCp874(body);
}

}  // namespace velmora
