/*
 * Checks thaiSortKey and sortThai against orders known in advance. Each list is reversed before
 * sorting, so input that is already sorted cannot pass by chance, and it must come back exactly as
 * written. thaiPrefixRange gives a half-open range of keys, and a name matches a prefix when its
 * key lies in [low, high).
 */
#include "platform/ThaiSort.h"
#include "thainames.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {
QStringList sortedByKey(QStringList words) {
    // Reversing first means a sort that changed nothing would fail the comparison.
    std::reverse(words.begin(), words.end());
    // The key function returns the word itself, so the words are ordered by their own Thai sort
    // keys.
    sortThai(words, [](const QString& w) { return w; });
    return words;
}
}  // namespace

// Words as the Royal Institute dictionary files them (the example of ISO/IEC 14651's annex on
// Thai ordering), then names with leading vowels and Latin letters.
TEST(ThaiSortKey, OrdersAsTheThaiDictionary) {
    const QStringList dictionary = {
        "๑๒",  "กก",   "กรรม", "กรรม์", "กระแย่ง", "กราบ", "กะเกณฑ์",    "กัก",  "กา",   "ก่า",
        "ก้า",  "ก้าว",  "กำ",   "กิน",   "กี่",      "กุน",   "กูด",        "เก้ง", "เกล้า", "เกลียว",
        "เก้า", "เกาะ", "เกี่ยว", "เกี๊ยะ", "เกือก",   "แกง",  "แกะ",       "โกน", "โกร๋น", "ใกล้",
        "ไก่",  "ไกล",  "ข้น",   "ขนาบ", "ข้าง",    "ข้างๆ", "ข้างกระดาน", "ฤดู",  "ลม",   "Zulu"};
    EXPECT_EQ(sortedByKey(dictionary), dictionary);
    EXPECT_EQ(sortedByKey(test::thaiNamesShuffled()), test::thaiNamesInOrder());
}

TEST(ThaiSortKey, BlanksDigitsAndCaseComeInTheirPlace) {
    // Empty text comes first, then a leading blank. Digits compare one character at a time, with
    // Thai ๑ after Arabic 1 and both before 10 and 2. Thai letters come before Latin ones, lower
    // case before upper case of the same letter, and accented letters after plain ones.
    const QStringList ordered = {"",   " ก", "1", "๑",  "10", "2", "ก", "ก ข",
                                 "กข", "a",  "A", "ab", "é",  "É", "f"};
    EXPECT_EQ(sortedByKey(ordered), ordered);
    // Equal texts give equal keys; different texts never compare equal here.
    EXPECT_EQ(thaiSortKey(u"เกศินี"), thaiSortKey(QString("เกศินี")));
    EXPECT_NE(thaiSortKey(u"maria"), thaiSortKey(u"Maria"));
}

TEST(ThaiSortKey, PrefixRangeHoldsEveryNameThatBeginsWithThePrefix) {
    // Latin prefixes match regardless of case. A leading vowel or a tone mark typed alone still
    // matches, punctuation in a prefix is kept, and the empty prefix holds every name.
    const struct {
        const char16_t* prefix;
        const char16_t* name;
        bool inside;
    } cases[] = {
        {u"เก", u"เกศินี", true},     {u"เ", u"เกศินี", true},  // a leading vowel typed alone
        {u"เกศ", u"เกศินี", true},    {u"เกษ", u"เกศินี", false},    {u"กม", u"กมล", true},
        {u"mar", u"Maria", true},   {u"MAR", u"maria", true},    {u"ก้", u"ก้าว", true},
        {u"ข", u"กมล", false},      {u"สมศ", u"สมชาย", false},   {u"", u"กมล", true},
        {u"O'B", u"O'Brien", true}, {u"100%", u"100% ok", true},
    };
    for (const auto& c : cases) {
        const SortKeyRange range = thaiPrefixRange(c.prefix);
        const QByteArray key = thaiSortKey(c.name);
        EXPECT_EQ(range.low <= key && key < range.high, c.inside)
            << QStringView(c.prefix).toString().toStdString() << " / "
            << QStringView(c.name).toString().toStdString();
    }
}
