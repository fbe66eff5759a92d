#include "ThaiSort.h"

#include <QList>
#include <iterator>

namespace velmora {

namespace {

// Level separator: below every weight, so that a text sorts before its own continuations.
constexpr char kLevelEnd = 0x01;
// The weight of a letter on the diacritic and case levels when it carries none.
constexpr char kCommon = 0x05;

// First bytes of the letter weights, in the order of the groups. A weight is one byte except
// for signs (0x03 and three bytes of the character) and other scripts (0xA0 and three bytes),
// so no weight is the beginning of another and the keys compare weight by weight.
constexpr unsigned char kBlank = 0x02;
constexpr unsigned char kSign = 0x03;
constexpr unsigned char kDigit = 0x10;      // 0-9, Thai ๐-๙ alike
constexpr unsigned char kConsonant = 0x20;  // ก U+0E01 … ฮ U+0E2E
constexpr unsigned char kNikhahit = 0x50;   // ํ, just before the vowels
constexpr unsigned char kVowel = 0x51;      // ะ U+0E30 … ู U+0E39
constexpr unsigned char kLeading = 0x5B;    // เ U+0E40 … ไ U+0E44
constexpr unsigned char kPhinthu = 0x60;    // ฺ, after ไ
constexpr unsigned char kLatin = 0x70;      // a … z
constexpr unsigned char kOtherScript = 0xA0;
// Above the first byte of every weight: the end of a prefix range.
constexpr char kAboveAll = char(0xFF);

// Thai diacritics in the dictionary's order: ็ ่ ้ ๊ ๋ ๎ ์.
constexpr char32_t kThaiMarks[] = {0x0E47, 0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4E, 0x0E4C};

// The weight of a diacritic, or 0 for a letter.
char diacritic(char32_t c) {
    for (size_t i = 0; i < std::size(kThaiMarks); ++i)
        if (kThaiMarks[i] == c)
            return char(0x06 + i);
    if (c >= 0x0300 && c <= 0x036F)  // Latin accents once the text is decomposed
        return char(0x10 + (c - 0x0300));
    return 0;
}

bool isConsonant(char32_t c) {
    return c >= 0x0E01 && c <= 0x0E2E;
}
bool isLeadingVowel(char32_t c) {
    return c >= 0x0E40 && c <= 0x0E44;
}

struct Levels {
    QByteArray letters, diacritics, cases;

    void letter(QByteArrayView weight, char caseWeight = kCommon) {
        letters += weight;
        diacritics += kCommon;
        cases += caseWeight;
    }
    void letter(unsigned char weight, char caseWeight = kCommon) {
        letter(QByteArrayView(reinterpret_cast<const char*>(&weight), 1), caseWeight);
    }

    void add(char32_t c) {
        if (const char mark = diacritic(c)) {
            diacritics += mark;
        } else if (isConsonant(c)) {
            letter(kConsonant + (c - 0x0E01));
        } else if (c >= 0x0E30 && c <= 0x0E39) {
            letter(kVowel + (c - 0x0E30));
        } else if (c == 0x0E45) {  // ๅ is a long า
            letter(kVowel + (0x0E32 - 0x0E30), kCommon + 1);
        } else if (isLeadingVowel(c)) {
            letter(kLeading + (c - 0x0E40));
        } else if (c == 0x0E4D) {
            letter(kNikhahit);
        } else if (c == 0x0E3A) {
            letter(kPhinthu);
        } else if (c >= '0' && c <= '9') {
            letter(kDigit + (c - '0'));
        } else if (c >= 0x0E50 && c <= 0x0E59) {
            letter(kDigit + (c - 0x0E50), kCommon + 1);
        } else if (c >= 'a' && c <= 'z') {
            letter(kLatin + (c - 'a'));
        } else if (c >= 'A' && c <= 'Z') {
            letter(kLatin + (c - 'A'), kCommon + 1);
        } else if (QChar::isSpace(c)) {
            letter(kBlank);
        } else if (c < 0x80 || (c >= 0x0E00 && c <= 0x0E7F) || !QChar::isLetterOrNumber(c)) {
            const char w[] = {char(kSign), char(c >> 16), char(c >> 8), char(c)};
            letter(QByteArrayView(w, 4));
        } else {
            const char32_t folded = QChar::toCaseFolded(c);
            const char w[] = {char(kOtherScript), char(folded >> 16), char(folded >> 8),
                              char(folded)};
            letter(QByteArrayView(w, 4), folded == c ? kCommon : kCommon + 1);
        }
    }
};

// The letters of `text` with each leading vowel moved after the consonant that follows it.
template <class Each>
void inReadingOrder(QStringView text, Each each) {
    const QList<uint> chars = text.toString().normalized(QString::NormalizationForm_D).toUcs4();
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (isLeadingVowel(c) && i + 1 < chars.size() && isConsonant(chars[i + 1])) {
            each(char32_t(chars[++i]));
            each(c);
        } else {
            each(c);
        }
    }
}

void dropTrailingCommon(QByteArray& level) {
    qsizetype n = level.size();
    while (n > 0 && level[n - 1] == kCommon)
        --n;
    level.truncate(n);
}

}  // namespace

QByteArray thaiSortKey(QStringView text) {
    Levels levels;
    inReadingOrder(text, [&levels](char32_t c) { levels.add(c); });
    // Trailing common weights decide nothing: texts that reach them differ on the letters.
    dropTrailingCommon(levels.diacritics);
    dropTrailingCommon(levels.cases);
    QByteArray key;
    key.reserve(levels.letters.size() + levels.diacritics.size() + levels.cases.size() + 2);
    key += levels.letters;
    key += kLevelEnd;
    key += levels.diacritics;
    key += kLevelEnd;
    key += levels.cases;
    return key;
}

SortKeyRange thaiPrefixRange(QStringView prefix) {
    // A leading vowel typed last has not met its consonant yet: in the key it follows a letter
    // the prefix does not hold, so the range is made without it.
    while (!prefix.isEmpty() && isLeadingVowel(prefix.back().unicode()))
        prefix.chop(1);
    Levels levels;
    inReadingOrder(prefix, [&levels](char32_t c) { levels.add(c); });
    SortKeyRange range;
    range.low = levels.letters;
    range.high = levels.letters + kAboveAll;
    return range;
}

}  // namespace velmora
