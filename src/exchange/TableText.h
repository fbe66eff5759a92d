// Table text of the exchange files: a header line of column names, then one line of quoted
// values per record, in code page 874; written from and read into a MemData.
#pragma once

#include "MemData.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::exchange {

// The reader looks at most this many characters ahead inside a quoted value.
inline constexpr std::size_t kCsvFieldLimit = 20000;

// Lines of code page 874 text: the column names each followed by ",", then per record every
// value as '"' value '",'. Line breaks inside a value become blanks and double quotes become
// single quotes, so that a value never leaves its field. NULL is the empty text.
std::vector<std::string> dataSetToList(const MemData& table);

// The first line of a table text of `layout`: its column names, each followed by ",".
std::string layoutHeaderLine(const RecordLayout& layout);

// Table text built record by record: an export appends its records a batch at a time and
// never holds them all as a table. The text is the same as dataSetToList's lines joined.
class TableTextWriter {
public:
    explicit TableTextWriter(const RecordLayout& layout);  // starts with the header line

    // Every record of `table`, which must have this writer's layout.
    void append(const MemData& table);
    // Every row of `query` from its current position on, as a record of this layout: the same
    // text as the rows read into a table and appended, without the table. `fields` names the
    // query's columns (its record()); display columns are written empty.
    void appendRows(QSqlQuery& query, const QSqlRecord& fields);
    qsizetype records() const { return m_records; }
    const std::string& text() const { return m_text; }
    // The text compressed and enciphered: the bytes of its exchange file.
    std::string pack(std::int32_t key) const;
    // Compresses, enciphers and saves the text as `file` (complete or not at all). Throws
    // FileError.
    void writeFile(const QString& file, std::int32_t key) const;

private:
    const RecordLayout* m_layout;
    std::string m_text;
    qsizetype m_records = 0;
};

// Saves the bytes of an exchange file as `file`, complete or not at all. Throws FileError.
void writeExchangeFile(const QString& file, const std::string& bytes);

// Loads the lines after the header into `table`, replacing its records: the k-th field of a
// line goes to column k, an empty field stays NULL, text is cut to its width. A line that is no
// record of the layout (readRecordLine) throws ConversionError and leaves `table` as it was.
void listToMemData(const std::vector<std::string>& lines, MemData& table);
// The same, refusing instead of cutting: a text longer than its column (display columns
// aside) throws ConversionError naming the line and the column.
void listToMemDataChecked(const std::vector<std::string>& lines, MemData& table);
// The reader behind both.
void loadTableText(const std::vector<std::string>& lines, MemData& table, bool refuseLong);

// Reads record line `lineNo` into `values` (one per column, all NULL on entry): the k-th field
// goes to column k, an empty field stays NULL, tabs and line breaks inside a value become
// blanks. Throws ConversionError naming the line (and the column) for a line with fewer or more
// fields than the layout has columns, a value with another control character (NUL, ...), a date
// or number that does not convert, and with `refuseLong` a text longer than its column (display
// columns aside: they are cut, as every text is without `refuseLong`).
void readRecordLine(std::string_view line, qint64 lineNo, const RecordLayout& layout,
                    QVariant* values, bool refuseLong);

// dataSetToList then listToFile. Display columns are written as the table holds them: fill
// them first (fillDisplayColumns). Throws ContainerError on a file that cannot be written.
void dataSetToFile(const MemData& table, const QString& file, std::int32_t key);

// Every record of `file` (the lines after its first, which is not checked) into `table`, read as
// listToMemData reads lines; on any failure `table` is left as it was. For files small enough
// to hold whole; an import reads record by record (TableTextReader).
void fileToMemData(MemData& table, const QString& file, std::int32_t key);

// The k-th field (from 1) of a record line: quoted fields end at the next double quote (looked
// for within kCsvFieldLimit characters), unquoted ones at the next comma. Past the end of the
// line the field is empty.
std::string_view csvFieldAt(std::string_view line, int k);
// Splits a line into its first `count` fields in one pass, with csvFieldAt's rules.
std::vector<std::string_view> csvFields(std::string_view line, int count);

// "dd/mm/yyyy" in the Christian era, followed by " hh:mm:ss" unless the time is midnight.
QString exchangeDateText(const QDateTime& value);
// Reads "d/m/yyyy" with an optional "h:mm" or "h:mm:ss"; an invalid QDateTime otherwise.
QDateTime parseExchangeDate(QStringView text);

// A value as the file writes it (before line breaks and quotes are replaced).
QString exchangeValueText(const LayoutColumn& column, const QVariant& value);
// The text of a non-empty field as a value of the column's kind; throws ConversionError.
QVariant parseExchangeValue(const LayoutColumn& column, const QString& text);

}  // namespace velmora::exchange
