/*
 * Treats text with no digit as an empty box and returns a null date; otherwise it parses the text
 * with parseThaiDate, and on ConversionError it shows the message and returns nothing.
 */
#include "TypedDate.h"

#include "Errors.h"
#include "Interaction.h"
#include "ThaiCalendar.h"

#include <QRegularExpression>

namespace velmora {

std::optional<QDate> typedDate(Interaction& ui, const QString& text) {
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (!text.contains(digit))
        return QDate();
    try {
        return parseThaiDate(text).date();
    } catch (const ConversionError& e) {
        ui.errorBox(e.message());
        return std::nullopt;
    }
}

}  // namespace velmora
