#include "ReportFormat.h"

#include <cmath>

namespace velmora {

namespace {
// Groups the digits of a plain digit string in threes from the right.
QString grouped(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}
}  // namespace

QString formatThousands(qint64 value) {
    // The magnitude as unsigned so that the smallest qint64 has no overflow.
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : value;
    const QString text = grouped(QString::number(magnitude));
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString formatThousands(double value, int decimals) {
    if (!std::isfinite(value))
        return QString::number(value);
    // Round through the text of the number in fixed notation, which rounds half away from zero
    // only for exact halves; nudging by a tiny amount keeps 2.675 -> "2.68" as people expect.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::fabs(value) * scale * (1 + 1e-12)) / scale;
    const QString fixed = QString::number(rounded, 'f', decimals);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? fixed : fixed.left(dot);
    const QString fraction = dot < 0 ? QString() : fixed.mid(dot);
    const bool negative = value < 0 && rounded != 0;
    return (negative ? QStringLiteral("-") : QString()) + grouped(whole) + fraction;
}

}  // namespace velmora
