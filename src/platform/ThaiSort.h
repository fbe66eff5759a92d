// Thai dictionary order (the Royal Institute's) as byte strings: a text's sort key compares with
// memcmp, so the database orders and ranges over it with a plain index, and lists kept in
// memory sort by the same keys.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <utility>
#include <vector>

namespace velmora {

// The order, from the first difference that counts:
// 1. letters, left to right, with a leading vowel (เ แ โ ใ ไ) read after the consonant it is
//    written before, so that เกศินี files under ก; consonants ก…ฮ before vowels ะ ั า ำ ิ ี ึ ื ุ ู
//    เ แ โ ใ ไ; blanks and signs, then digits, then Thai, then Latin letters of either case;
// 2. tone marks and other diacritics (็ ่ ้ ๊ ๋ ์), the first that differs;
// 3. case (lower before upper), Thai digits after Arabic ones.
// The key is: the letters' weights, 0x01, the diacritics' weights, 0x01, the case weights.
// A change to these weights needs a schema step that makes every stored key again.
QByteArray thaiSortKey(QStringView text);

// The keys of every text that begins with `prefix` (Latin letters in either case, any tone
// marks after it) lie in [low, high). The range holds others too (those that differ from the
// prefix only in tone marks or in the place of a leading vowel), so a caller filters them out.
struct SortKeyRange {
    QByteArray low;
    QByteArray high;
};
SortKeyRange thaiPrefixRange(QStringView prefix);

inline bool thaiLess(QStringView a, QStringView b) {
    return thaiSortKey(a) < thaiSortKey(b);
}

// Sorts `items` stably in Thai order of `name(item)`, making each key once.
template <class Container, class Name>
void sortThai(Container& items, Name name) {
    std::vector<std::pair<QByteArray, typename Container::value_type>> keyed;
    keyed.reserve(size_t(items.size()));
    for (auto& item : items)
        keyed.emplace_back(thaiSortKey(name(item)), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto out = items.begin();
    for (auto& k : keyed)
        *out++ = std::move(k.second);
}

}  // namespace velmora
