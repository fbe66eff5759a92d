// A table and a column of the database as the program names them: generated from the schema
// (records/Schema.h, namespace velmora::db), so a misspelt name does not compile. A column knows
// its table, type and width; both read as their names wherever a name is taken.
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <string_view>

namespace velmora::db {

enum class ColumnType { Text, Integer, Real, Date, Blob };

struct Table {
    const char* name;

    QLatin1StringView view() const { return QLatin1StringView(name); }
    QString text() const { return QString::fromLatin1(name); }
    operator QString() const { return text(); }  // NOLINT: a table reads as its name
    friend bool operator==(const QString& text, const Table& table) { return text == table.view(); }
};

struct Column {
    const char* table;
    const char* name;
    ColumnType type;
    int width;  // characters, for a text column; 0 for the others
    bool notNull;
    bool key;  // part of the table's primary key

    QLatin1StringView view() const { return QLatin1StringView(name); }
    QString text() const { return QString::fromLatin1(name); }
    operator QString() const { return text(); }  // NOLINT: a column reads as its name
    // "table.COLUMN".
    QString qualified() const {
        return QString::fromLatin1(table) + QLatin1Char('.') + QString::fromLatin1(name);
    }
    constexpr bool operator==(const Column& other) const {
        return std::string_view(table) == other.table && std::string_view(name) == other.name;
    }
    // A name read from a record, a layout or a form is this column when it is its name.
    friend bool operator==(const QString& text, const Column& column) {
        return text == column.view();
    }
};

}  // namespace velmora::db
