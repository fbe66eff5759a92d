// An in-memory table of one record layout: the records of an export before they are written,
// and of an exchange file after it is read.
#pragma once

#include "RecordLayouts.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <string>
#include <vector>

namespace velmora::exchange {

// A value of the database as the exchange table holds it in `column`: dates as QDateTime (a date
// carried as text as its exchange text), texts cut to the width, numbers as numbers; NULL when
// it cannot take the column's kind.
QVariant exchangeValueOf(const LayoutColumn& column, const QVariant& stored);

class MemData {
public:
    explicit MemData(const RecordLayout& layout) : m_layout(&layout) {}
    explicit MemData(LayoutId id) : MemData(recordLayout(id)) {}

    const RecordLayout& layout() const { return *m_layout; }
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_layout->columnCount(); }

    void clear() {
        m_values.clear();
        m_rowCount = 0;
    }
    void reserve(int rows) { m_values.reserve(qsizetype(rows) * columnCount()); }
    // A record with every column NULL; returns its row.
    int appendRow();

    // Values are held in the column's kind: QString (cut to the column's width), QDateTime,
    // double, or qlonglong; a null QVariant is NULL. A value that cannot take the kind
    // (a date that is not one) is held as NULL.
    const QVariant& value(int row, int column) const { return m_values[cell(row, column)]; }
    QVariant value(int row, const QString& column) const;
    QString text(int row, const QString& column) const;  // NULL reads as the empty text
    void setValue(int row, int column, const QVariant& value);
    void setValue(int row, const QString& column, const QVariant& value);

    // Appends a database row: every data column of the layout from the field of the same name
    // (case-insensitive), dates from their ISO text; columns the record lacks and display
    // columns stay NULL. Returns the new row.
    int appendRecord(const QSqlRecord& record);
    // The same for the current row of `query`, whose fields were named by useFields() (the
    // query's record() as the database names its columns): the rows of one large query
    // without a record built for each.
    void useFields(const QSqlRecord& fields);
    int appendQueryRow(const QSqlQuery& query);
    // A data column as the database stores it: dates as ISO text, a date carried as text
    // converted back to ISO text. Throws ConversionError for such a text that is not a date.
    QVariant storedValue(int row, int column) const;

    bool operator==(const MemData& other) const {
        return m_layout == other.m_layout && m_values == other.m_values;
    }

private:
    int columnIndex(const QString& column) const;  // throws std::out_of_range
    template <class ValueAt>
    int appendFields(const ValueAt& valueAt);

    const RecordLayout* m_layout;
    qsizetype cell(int row, int column) const { return qsizetype(row) * columnCount() + column; }
    // The reader stores values it has already converted without converting them again.
    friend void loadTableText(const std::vector<std::string>& lines, MemData& table,
                              bool refuseLong);
    friend class TableTextReader;

    // Row after row, columnCount() values each: one block for a table of millions of values.
    QVector<QVariant> m_values;
    int m_rowCount = 0;
    // appendRecord's field of each column for the last record's fields.
    QStringList m_fieldNames;
    QVector<int> m_fieldOfColumn;
};

}  // namespace velmora::exchange
