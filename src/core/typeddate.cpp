#include "typeddate.h"

#include "errors.h"
#include "interaction.h"
#include "thaicalendar.h"

#include <QRegularExpression>

namespace velmora {

std::optional<QDate> typed_date(Interaction& ui, const QString& text) {
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (!text.contains(digit))
        return QDate();
    try {
        return thai_to_date(text).date();
    } catch (const ConversionError& e) {
        ui.errorBox(e.message());
        return std::nullopt;
    }
}

}  // namespace velmora
