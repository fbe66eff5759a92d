// Printed numbers: thousands separators, fixed decimals ("#,##0", "#,##0.00").
#pragma once

#include <QString>

namespace velmora {

// 1234 -> "1,234"; -1234567 -> "-1,234,567".
QString formatThousands(qint64 value);
// 1234.5, 2 -> "1,234.50"; rounded half away from zero.
QString formatThousands(double value, int decimals);

}  // namespace velmora
