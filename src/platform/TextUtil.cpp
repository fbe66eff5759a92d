/*
 * Small text helpers: left padding that cuts from the left, a weighted check-digit test on
 * 13-digit numbers, and name joining.
 */
#include "TextUtil.h"

namespace velmora {

QString padLeft(const QString& text, int width, QChar fill) {
    if (text.size() >= width)
        return text.right(width);
    return QString(width - text.size(), fill) + text;
}

bool isValidNationalId(const QString& text) {
    if (text.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        if (i < 12)
            sum += (c.unicode() - '0') * (13 - i);
    }
    // Example: a weighted sum of 100 leaves 1 mod 11, 11 - 1 = 10, and 10 mod 10 = 0, so the last
    // digit must be 0.
    return text[12].unicode() - '0' == (11 - sum % 11) % 10;
}

QString fullName(const QString& title, const QString& first, const QString& last) {
    return title + first + QLatin1Char(' ') + last;
}

}  // namespace velmora
