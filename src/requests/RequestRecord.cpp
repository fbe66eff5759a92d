/*
 * Reads and writes the request row's columns through its RecordBuffer. Reads return empty values
 * while the buffer is empty, and writes are skipped when the new value matches the old one.
 */
#include "RequestRecord.h"

#include "platform/SqlQuery.h"
#include "records/Schema.h"

#include <cmath>

namespace velmora {

RequestRecord::RequestRecord(const QSqlDatabase& db)
    : m_row(db, db::pap_tran::table, {db::pap_tran::TR_NO}) {}

// While the buffer is Empty, every column reads as an empty string. A double with no fraction
// prints as an integer, so 42.5 still falls through to toString and keeps its fraction.
QString RequestRecord::text(const QString& column) const {
    if (m_row.state() == RecordBuffer::State::Empty)
        return {};
    const QVariant v = m_row.value(column);
    if (v.isNull())
        return {};
    // Counts are stored as numbers: show 42, not 42.0.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == std::floor(d))
            return QString::number(qint64(d));
    }
    return v.toString();
}

QVariant RequestRecord::value(const QString& column) const {
    // Returns a null QVariant while the buffer is Empty, so date() and callers can tell "no
    // request" from a stored value.
    return m_row.state() == RecordBuffer::State::Empty ? QVariant() : m_row.value(column);
}

QDate RequestRecord::date(const QString& column) const {
    return dateFromDb(value(column));
}

void RequestRecord::set(const QString& column, const QVariant& v) {
    const QVariant old = m_row.value(column);
    const bool bothNull = old.isNull() && v.isNull();
    // The values are compared as text, so a stored number 5 and the text "5" count as equal and
    // leave the row untouched. A null against a non-null value always counts as a change.
    if (bothNull || (!old.isNull() && !v.isNull() && old.toString() == v.toString()))
        return;
    m_row.setValue(column, v);
}

}  // namespace velmora
