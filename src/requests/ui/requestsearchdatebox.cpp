/*
 * A line edit that keeps the last accepted date in m_date and rewrites its text from that date
 * whenever a date is set or typing ends.
 */
#include "requestsearchdatebox.h"

#include "core/errors.h"
#include "core/thaicalendar.h"

namespace velmora {

SearchDateBox::SearchDateBox(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("00/00/0000;_"));
    // The width fits one character more than the mask, plus padding.
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    connect(this, &QLineEdit::editingFinished, this, &SearchDateBox::takeText);
}

void SearchDateBox::setDate(const QDate& date) {
    m_date = date;
    setText(date_to_thai(date));
}

void SearchDateBox::takeText() {
    try {
        const QDate typed = thai_to_date(text()).date();
        if (typed.isValid()) {
            setDate(typed);
            return;
        }
    } catch (const ConversionError&) {
    }
    setDate(m_date);
}

}  // namespace velmora
