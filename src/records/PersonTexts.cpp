/*
 * Builds the display strings that screens, searches and printouts show for a person and a record:
 * the combined request and result numbers, two address forms built from area names looked up in
 * the AreaCache, and a national ID with dashes.
 */
#include "PersonTexts.h"

#include "AreaCache.h"

namespace velmora {

QString fullRequestNo(const QString& trNo, const QString& manualNo) {
    // "A123" with "55" gives "A123 <55>"; with no unit number it gives "A123".
    return manualNo.isEmpty() ? trNo : trNo + QStringLiteral(" <") + manualNo + QLatin1Char('>');
}

QString fullResultNo(const QString& tranNo, const QString& cate100) {
    return cate100.isEmpty() ? tranNo : tranNo + QStringLiteral(" <") + cate100 + QLatin1Char('>');
}

QString fullAddress(const AreaCache& areas, const QString& address, const QString& moo,
                    const QString& areaCode) {
    // With no area code the whole address is empty, even when an ADDRESS was typed; markedAddress
    // below keeps the address instead.
    if (areaCode.isEmpty())
        return {};
    QString text = address + QLatin1Char(' ');
    if (!moo.isEmpty())
        text += QStringLiteral("หมู่ที่ ") + moo + QLatin1Char(' ');
    // The three names are joined by single blanks even when one of them is empty.
    return text + areas.tumbon(areaCode) + QLatin1Char(' ') + areas.amphor(areaCode) +
           QLatin1Char(' ') + areas.changwat(areaCode);
}

QString markedAddress(const AreaCache& areas, const QString& address, const QString& areaCode) {
    QString text = address;
    if (areaCode.isEmpty())
        return text;
    const QString tumbon = areas.tumbon(areaCode);
    const QString amphor = areas.amphor(areaCode);
    const QString changwat = areas.changwat(areaCode);
    if (!tumbon.isEmpty())
        text += QStringLiteral(" ต.") + tumbon;
    if (!amphor.isEmpty())
        text += QStringLiteral(" อ.") + amphor;
    if (!changwat.isEmpty())
        text += QStringLiteral(" จ.") + changwat;
    return text;
}

QString printedIdNo(const QString& idNo) {
    // A text that is not 13 characters, or that holds a non-digit, is returned unchanged.
    if (idNo.size() != 13)
        return idNo;
    for (const QChar c : idNo)
        if (!c.isDigit())
            return idNo;
    // "1234567890123" becomes "1-2345-67890-12-3".
    return idNo.left(1) + QLatin1Char('-') + idNo.mid(1, 4) + QLatin1Char('-') + idNo.mid(5, 5) +
           QLatin1Char('-') + idNo.mid(10, 2) + QLatin1Char('-') + idNo.mid(12);
}

}  // namespace velmora
