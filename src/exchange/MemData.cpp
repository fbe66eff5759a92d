/*
 * Holds a table of one record layout as a single row-major vector, where cell(row, col) = row ×
 * columnCount + col. Every value passes through normalised or exchangeValueOf, so it is held in
 * its column's kind or as NULL. Database rows are appended by mapping layout columns to field
 * indexes once per set of field names. storedValue turns held values back into the database's
 * form.
 */
#include "MemData.h"

#include "TableText.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"

#include <stdexcept>

namespace velmora::exchange {

namespace {

// A QDateTime is returned as it is. A QDate becomes midnight of that day. Anything else is read as
// text, tried first as an exchange date and then in the database's format. The result is invalid
// if both fail.
QDateTime toDateTime(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QDateTime:
            return v.toDateTime();
        case QMetaType::QDate:
            return QDateTime(v.toDate(), QTime(0, 0));
        default: {
            const QString s = v.toString();
            const QDateTime exchange = parseExchangeDate(s);
            return exchange.isValid() ? exchange : dateTimeFromDb(s);
        }
    }
}

// The value in the column's kind; NULL when it cannot take it.
QVariant normalised(const LayoutColumn& column, const QVariant& v) {
    // NULL stays NULL whatever the column's kind.
    if (v.isNull())
        return {};
    switch (column.kind) {
        // A width of 0 or less means no limit. For example, with width 10, a 13-character string
        // keeps its first 10 characters.
        case ColumnKind::Text: {
            // Most texts fit their column as they come: kept as they are, without a copy.
            if (v.typeId() == QMetaType::QString &&
                (column.width <= 0 ||
                 static_cast<const QString*>(v.constData())->size() <= column.width))
                return v;
            // A date given to a text column is stored as its exchange date text.
            QString s = (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
                            ? exchangeDateText(toDateTime(v))
                            : v.toString();
            if (column.width > 0 && s.size() > column.width)
                s.truncate(column.width);
            return s;
        }
        // A value that gives no valid date becomes NULL.
        case ColumnKind::Date: {
            const QDateTime dt = toDateTime(v);
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
        // Text that is not a number, such as "abc", becomes NULL.
        case ColumnKind::Number: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            return ok ? QVariant(d) : QVariant();
        }
        // "12" is taken directly. "12.7" fails toLongLong, so it is read as the double 12.7 and
        // truncated toward zero to 12; "-3.9" gives -3.
        case ColumnKind::Integer: {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            if (ok)
                return n;
            const double d = v.toDouble(&ok);
            return ok ? QVariant(qlonglong(d)) : QVariant();
        }
    }
    // Reached only for a kind outside the four cases above.
    return {};
}

// A time of exactly 00:00 is stored as a date alone. Any other time, such as 09:30, is stored as a
// full date-time.
QVariant storedDate(const QDateTime& dt) {
    return dt.time() == QTime(0, 0) ? dbDate(dt.date()) : dbDateTime(dt);
}

}  // namespace

// Adds columnCount null QVariants, then returns the old row count as the new row's index. With 3
// rows, the new row is 3.
int MemData::appendRow() {
    m_values.resize(m_values.size() + columnCount());
    return m_rowCount++;
}

// The exception names both the column and the layout's table. Every by-name accessor passes it on.
int MemData::columnIndex(const QString& column) const {
    const int index = m_layout->indexOf(column);
    if (index < 0)
        throw std::out_of_range("no column " + column.toStdString() + " in layout " +
                                m_layout->table().toStdString());
    return index;
}

QVariant MemData::value(int row, const QString& column) const {
    return m_values[cell(row, columnIndex(column))];
}

QString MemData::text(int row, const QString& column) const {
    const int c = columnIndex(column);
    return exchangeValueText(m_layout->column(c), m_values[cell(row, c)]);
}

// The value is normalised before it is stored, so it may be cut to the column's width or held as
// NULL.
void MemData::setValue(int row, int column, const QVariant& value) {
    m_values[cell(row, column)] = normalised(m_layout->column(column), value);
}

void MemData::setValue(int row, const QString& column, const QVariant& value) {
    setValue(row, columnIndex(column), value);
}

// Keeps the field names so appendRecord can detect a change. Display columns map to -1, and so do
// columns the record lacks, because indexOf returns -1 for them.
void MemData::useFields(const QSqlRecord& fields) {
    m_fieldNames.clear();
    for (int f = 0; f < fields.count(); ++f)
        m_fieldNames.append(fields.fieldName(f));
    m_fieldOfColumn.resize(columnCount());
    for (int c = 0; c < columnCount(); ++c)
        m_fieldOfColumn[c] =
            m_layout->column(c).display ? -1 : fields.indexOf(m_layout->column(c).name);
}

// Names are compared in order. A different count, or any differing name, rebuilds the
// column-to-field map before the row is read.
int MemData::appendRecord(const QSqlRecord& record) {
    // The rows of one query share their fields: look the names up once.
    bool sameFields = m_fieldNames.size() == record.count();
    for (int f = 0; sameFields && f < record.count(); ++f)
        sameFields = m_fieldNames[f] == record.fieldName(f);
    if (!sameFields)
        useFields(record);
    return appendFields([&record](int field) { return record.value(field); });
}

// Uses the map as it stands. useFields must already have been given this query's fields.
int MemData::appendQueryRow(const QSqlQuery& query) {
    return appendFields([&query](int field) { return query.value(field); });
}

// Columns marked dateText carry a date as text. A stored value that parses as a date becomes
// exchange date text there. In a Date column it becomes a QDateTime.
QVariant exchangeValueOf(const LayoutColumn& column, const QVariant& stored) {
    if (stored.isNull())
        return {};
    if (column.kind == ColumnKind::Date || column.dateText) {
        const QDateTime dt = dateTimeFromDb(stored);
        // A date column holding something else is carried as its text when the column is
        // text, and dropped when it must be a date.
        if (dt.isValid())
            return column.kind == ColumnKind::Date ? QVariant(dt) : QVariant(exchangeDateText(dt));
        return column.kind != ColumnKind::Date ? normalised(column, stored) : QVariant();
    }
    return normalised(column, stored);
}

// The pointer is taken after appendRow, because resizing the vector may move its storage. Columns
// mapped to -1 keep the nulls appendRow put there.
template <class ValueAt>
int MemData::appendFields(const ValueAt& valueAt) {
    const int row = appendRow();
    QVariant* values = m_values.data() + cell(row, 0);
    for (int c = 0; c < columnCount(); ++c) {
        const int field = m_fieldOfColumn[c];
        if (field >= 0)
            values[c] = exchangeValueOf(m_layout->column(c), valueAt(field));
    }
    return row;
}

// Date columns go back through storedDate. A dateText column's exchange text is parsed back into a
// date and throws ConversionError if that fails. Other values are returned as held.
QVariant MemData::storedValue(int row, int column) const {
    const LayoutColumn& c = m_layout->column(column);
    const QVariant& v = m_values[cell(row, column)];
    if (v.isNull())
        return {};
    if (c.kind == ColumnKind::Date)
        return storedDate(v.toDateTime());
    if (c.dateText) {
        const QDateTime dt = parseExchangeDate(v.toString());
        if (!dt.isValid())
            throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(v.toString()));
        return storedDate(dt);
    }
    return v;
}

}  // namespace velmora::exchange
