// Names in Thai dictionary order, for the tests of every list that sorts by a name: leading
// vowels file under the consonant after them, consonants come before vowels, tone marks count
// only between otherwise equal names, Latin names follow the Thai ones with lower case first.
#pragma once

#include <QStringList>

namespace velmora::test {

inline QStringList thaiNamesInOrder() {
    return {"กมล",  "เกศินี", "แก้ว",  "ขวัญใจ", "บุษบา", "ปราณี",  "ไพลิน", "มาลี",
            "สมใจ", "สมศรี", "โสภา", "อรุณี",   "Anna", "maria", "Maria"};
}

// The same names in an order no sort produces by chance.
inline QStringList thaiNamesShuffled() {
    const QStringList names = thaiNamesInOrder();
    QStringList out;
    for (qsizetype i = 0; i < names.size(); ++i)
        out << names[(i * 7 + 3) % names.size()];
    return out;
}

}  // namespace velmora::test
