/*
 * Converts between exchange tables (MemData) and the exchange text format. That format has a
 * header line of column names, each followed by a comma, then one line per record in which each
 * value is quoted and followed by a comma, with text in code page 874. Writing goes through
 * appendRecordLine, which dataSetToList and TableTextWriter share, and exchangeValueText formats
 * values that are not text. Reading splits lines with nextField, cleans each field with
 * plainField, and decodes and parses it in readRecordLine. loadTableText and fileToMemData fill a
 * new MemData and move it into the target only after every line has been read, so a failure leaves
 * the target as it was. ContainerError from the file layer is rethrown as FileError.
 */
#include "TableText.h"

#include "TableTextReader.h"

#include "container/Container.h"
#include "container/ContainerError.h"
#include "container/ExchangeFile.h"
#include "platform/Cp874.h"
#include "platform/Errors.h"

#include <QLocale>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace velmora::exchange {

namespace {

// The path is built from char8_t, so std::filesystem reads it as UTF-8 whatever the narrow system
// encoding is.
std::filesystem::path toPath(const QString& file) {
    const QByteArray utf8 = file.toUtf8();
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), utf8.size()));
}

// Appends a value in code page 874 with the characters that would break the line or the field
// replaced: CR and LF by a blank, the double quote by a single quote.
void appendField(std::string& out, QStringView text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n') {
            out += ' ';
        } else if (c == u'"') {
            out += '\'';
        } else if (c < 0x80) {
            // A character below 0x80 is written as its own byte.
            out += char(c);
        } else {
            // A character outside the basic plane is two UTF-16 units but one '?'.
            if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
                ++i;
            out += toCp874Byte(c);
        }
    }
}

// One step of csvFieldAt: the next field of `rest`, and `rest` moved past it.
std::string_view nextField(std::string_view& rest) {
    // A quoted field ends at its closing quote, not at a comma. For rest "a,b","c", the window
    // starts after the first quote, the closing quote is at 3, and the field is a,b. rest then
    // moves past the quote and its comma to "c",.
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) {
        // The last field of a line that lacks its final comma.
        std::string_view value = rest;
        rest = {};
        // With no comma left, surrounding quotes are stripped when present, and the rest is
        // returned whole.
        if (!value.empty() && value.front() == '"') {
            value.remove_prefix(1);
            if (!value.empty() && value.back() == '"')
                value.remove_suffix(1);
        }
        return value;
    }
    if (rest.front() == '"') {
        // Past the limit the line is lost: a value without its closing quote within the limit
        // keeps what was read, and every later field is empty.
        const std::string_view window = rest.substr(1, kCsvFieldLimit);
        const std::size_t quote = window.find('"');
        if (quote == std::string_view::npos) {
            rest = {};
            return window;
        }
        rest = window.substr(std::min(quote + 2, window.size()));
        return window.substr(0, quote);
    }
    // An unquoted field runs up to the comma and keeps any quotes inside it.
    const std::string_view value = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
    return value;
}

// Reads at most maxDigits decimal digits from pos and moves pos past them. It returns -1 when
// there are none, so a zero read stays distinct from a failure. For "123" with a limit of 2 it
// gives 12 and leaves pos at 2. QChar::isDigit also accepts non-ASCII decimal digits.
int digits(QStringView s, qsizetype& pos, int maxDigits) {
    int value = 0;
    int n = 0;
    while (pos < s.size() && n < maxDigits && s[pos].isDigit()) {
        value = value * 10 + s[pos].digitValue();
        ++pos;
        ++n;
    }
    return n == 0 ? -1 : value;
}

// Consumes `c` only when it is the next character, and leaves pos unchanged otherwise.
bool expect(QStringView s, qsizetype& pos, QChar c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

// Writes the day and month as two digits each and the year as four, separated by slashes. A time
// is appended only when hour, minute or second is not zero, and milliseconds are dropped. An
// invalid value gives the empty text.
QString exchangeDateText(const QDateTime& value) {
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    QString s = QStringLiteral("%1/%2/%3")
                    .arg(d.day(), 2, 10, QLatin1Char('0'))
                    .arg(d.month(), 2, 10, QLatin1Char('0'))
                    .arg(d.year(), 4, 10, QLatin1Char('0'));
    const QTime t = value.time();
    if (t.hour() != 0 || t.minute() != 0 || t.second() != 0)
        s += QStringLiteral(" %1:%2:%3")
                 .arg(t.hour(), 2, 10, QLatin1Char('0'))
                 .arg(t.minute(), 2, 10, QLatin1Char('0'))
                 .arg(t.second(), 2, 10, QLatin1Char('0'));
    return s;
}

// Accepts a day and month of one or two digits, then exactly four year digits. An optional time
// may follow after one or more blanks: hour:minute, an optional :second, and an optional AM or PM.
// Anything else gives an invalid QDateTime.
QDateTime parseExchangeDate(QStringView text) {
    const QStringView s = text.trimmed();
    qsizetype pos = 0;
    const int day = digits(s, pos, 2);
    if (day < 0 || !expect(s, pos, QLatin1Char('/')))
        return {};
    const int month = digits(s, pos, 2);
    if (month < 0 || !expect(s, pos, QLatin1Char('/')))
        return {};
    const qsizetype yearStart = pos;
    const int year = digits(s, pos, 4);
    // More than four year digits fail further on, because the fifth digit is neither the end nor a
    // blank.
    if (year < 0 || pos - yearStart != 4)
        return {};
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    // A date alone means midnight.
    if (pos == s.size())
        return QDateTime(date, QTime(0, 0));
    if (!expect(s, pos, QLatin1Char(' ')))
        return {};
    while (pos < s.size() && s[pos] == QLatin1Char(' '))
        ++pos;
    int hour = digits(s, pos, 2);
    if (hour < 0 || !expect(s, pos, QLatin1Char(':')))
        return {};
    const int minute = digits(s, pos, 2);
    if (minute < 0)
        return {};
    int second = 0;
    if (expect(s, pos, QLatin1Char(':'))) {
        second = digits(s, pos, 2);
        if (second < 0)
            return {};
    }
    // Installations with a 12-hour clock write AM or PM after the time.
    const QStringView suffix = s.mid(pos).trimmed();
    if (!suffix.isEmpty()) {
        const bool pm = suffix.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
        const bool am = suffix.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0;
        if ((!pm && !am) || hour < 1 || hour > 12)
            return {};
        // Converts 12-hour times: 12 AM becomes 0, 12 PM becomes 12, and 1 PM becomes 13.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // QTime enforces the ranges, so hour 25 or minute 60 is rejected.
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return {};
    return QDateTime(date, time);
}

// Null gives the empty text. Numbers keep up to 15 significant digits in 'g' form, so 1e20 becomes
// "1e+20".
QString exchangeValueText(const LayoutColumn& column, const QVariant& value) {
    if (value.isNull())
        return {};
    switch (column.kind) {
        case ColumnKind::Text:
            return value.toString();
        case ColumnKind::Date:
            return exchangeDateText(value.toDateTime());
        case ColumnKind::Number:
            return QString::number(value.toDouble(), 'g', 15);
        case ColumnKind::Integer:
            return QString::number(value.toLongLong());
    }
    return {};
}

QVariant parseExchangeValue(const LayoutColumn& column, const QString& text) {
    switch (column.kind) {
        case ColumnKind::Text:
            // A width of 0 or less means no limit; otherwise the text is cut to width characters.
            return column.width > 0 && text.size() > column.width ? text.left(column.width) : text;
        case ColumnKind::Date: {
            const QDateTime dt = parseExchangeDate(text);
            if (!dt.isValid())
                throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(text));
            return dt;
        }
        case ColumnKind::Number: {
            bool ok = false;
            // The C locale makes '.' the decimal separator whatever the system locale is, and
            // blanks around the number are trimmed.
            const double d = QLocale::c().toDouble(text.trimmed(), &ok);
            if (!ok)
                throw ConversionError(
                    QStringLiteral("'%1' is not a valid floating point value").arg(text));
            return d;
        }
        case ColumnKind::Integer: {
            bool ok = false;
            const qlonglong n = text.trimmed().toLongLong(&ok);
            if (!ok)
                throw ConversionError(
                    QStringLiteral("'%1' is not a valid integer value").arg(text));
            return n;
        }
    }
    return {};
}

// k counts from 1: k = 1 gives the first field, and k <= 0 gives an empty view. The view points
// into `line`.
std::string_view csvFieldAt(std::string_view line, int k) {
    std::string_view rest = line;
    std::string_view value;
    for (int i = 0; i < k; ++i)
        value = nextField(rest);
    return value;
}

// Every name is followed by a comma, so columns A and B give "A,B,". Names are written as UTF-8,
// not code page 874.
std::string layoutHeaderLine(const RecordLayout& layout) {
    std::string header;
    for (const LayoutColumn& column : layout.columns()) {
        header += column.name.toStdString();
        header += ',';
    }
    return header;
}

// Always returns `count` views into `line`, with empty views past its end.
std::vector<std::string_view> csvFields(std::string_view line, int count) {
    std::vector<std::string_view> fields;
    fields.reserve(count);
    std::string_view rest = line;
    for (int i = 0; i < count; ++i)
        fields.push_back(nextField(rest));
    return fields;
}

namespace {

// One record as its line, without the line end.
void appendRecordLine(std::string& line, const MemData& table, int row) {
    // Every value is quoted, and a null writes "",. A QString is appended from the variant without
    // a copy, while other types are formatted through exchangeValueText.
    const RecordLayout& layout = table.layout();
    for (int c = 0; c < layout.columnCount(); ++c) {
        const QVariant& v = table.value(row, c);
        line += '"';
        if (!v.isNull()) {
            if (v.typeId() == QMetaType::QString)
                appendField(line, *static_cast<const QString*>(v.constData()));  // no copy
            else
                appendField(line, exchangeValueText(layout.column(c), v));
        }
        line += "\",";
    }
}

}  // namespace

// Gives the header, then one line per record, all without line ends. Each line reserves the length
// of the previous line plus 16 to limit regrowth.
std::vector<std::string> dataSetToList(const MemData& table) {
    std::vector<std::string> lines;
    lines.reserve(std::size_t(table.rowCount()) + 1);
    lines.push_back(layoutHeaderLine(table.layout()));
    std::size_t lastLength = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        std::string line;
        line.reserve(lastLength + 16);
        appendRecordLine(line, table, row);
        lastLength = line.size();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The whole text builds up in memory, and each line ends in CR LF.
TableTextWriter::TableTextWriter(const RecordLayout& layout) : m_layout(&layout) {
    m_text = layoutHeaderLine(layout);
    m_text += "\r\n";
}

void TableTextWriter::append(const MemData& table) {
    // Layouts are compared by address, so a table whose layout is equal but a distinct object is
    // refused.
    if (&table.layout() != m_layout)
        throw std::logic_error("TableTextWriter: records of another layout");
    for (int row = 0; row < table.rowCount(); ++row) {
        appendRecordLine(m_text, table, row);
        m_text += "\r\n";
        ++m_records;
    }
}

void TableTextWriter::appendRows(QSqlQuery& query, const QSqlRecord& fields) {
    const RecordLayout& layout = *m_layout;
    QVector<int> fieldOf(layout.columnCount());
    for (int c = 0; c < layout.columnCount(); ++c)
        fieldOf[c] = layout.column(c).display ? -1 : fields.indexOf(layout.column(c).name);
    while (query.next()) {
        for (int c = 0; c < layout.columnCount(); ++c) {
            m_text += '"';
            if (fieldOf[c] >= 0) {
                // A null value that is not a string writes nothing between its quotes.
                const QVariant v = exchangeValueOf(layout.column(c), query.value(fieldOf[c]));
                if (v.typeId() == QMetaType::QString)
                    appendField(m_text, *static_cast<const QString*>(v.constData()));
                else if (!v.isNull())
                    appendField(m_text, exchangeValueText(layout.column(c), v));
            }
            m_text += "\",";
        }
        m_text += "\r\n";
        ++m_records;
    }
}

std::string TableTextWriter::pack(std::int32_t key) const {
    return packText(m_text, key);
}

// Packs the text with `key` through packText, then writes the bytes, turning ContainerError into
// FileError.
void TableTextWriter::writeFile(const QString& file, std::int32_t key) const {
    writeExchangeFile(file, pack(key));
}

void writeExchangeFile(const QString& file, const std::string& bytes) {
    try {
        writeFileBytes(toPath(file), bytes);
    } catch (const ContainerError& e) {
        throw FileError(QString::fromStdString(e.what()));
    }
}

void listToMemData(const std::vector<std::string>& lines, MemData& table) {
    // Lenient reading, in which over-long text is cut to its column's width.
    loadTableText(lines, table, false);
}

void listToMemDataChecked(const std::vector<std::string>& lines, MemData& table) {
    // Over-long text in a column that is not a display column is refused instead of cut.
    loadTableText(lines, table, true);
}

namespace {

QString controlName(unsigned char c) {
    // Gives the byte as two upper-case hex digits: 0 becomes "0x00" and 27 becomes "0x1B".
    return QStringLiteral("0x") + QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
}

// A field without the control characters a value cannot hold. Tabs and line breaks become
// blanks, as the writer makes of line breaks; any other control character (NUL above all, which
// cuts a text short wherever it is printed) is never typed into a record and refuses the line.
std::string_view plainField(std::string_view field, std::string& scratch, qint64 lineNo,
                            const LayoutColumn& column) {
    // The fast path returns the field itself when every byte is 0x20 or above and not 0x7F. Bytes
    // of 0x80 and above pass, since they are code-page characters.
    std::size_t i = 0;
    while (i < field.size() && static_cast<unsigned char>(field[i]) >= 0x20 && field[i] != 0x7F)
        ++i;
    if (i == field.size())
        return field;
    // Otherwise the field is copied into `scratch`, and the view returned points into it, valid
    // until the next call with the same scratch.
    scratch.assign(field);
    for (; i < scratch.size(); ++i) {
        const auto c = static_cast<unsigned char>(scratch[i]);
        if (c == '\t' || c == '\r' || c == '\n') {
            scratch[i] = ' ';
        } else if (c < 0x20 || c == 0x7F) {
            throw ConversionError(
                QStringLiteral("บรรทัดที่ %1: %2 มีอักขระควบคุมรหัส %3 ที่ตัวอักษรที่ %4 ซึ่งไม่ใช่ข้อความ")
                    .arg(lineNo)
                    .arg(column.name, controlName(c))
                    .arg(i + 1));
        }
    }
    return scratch;
}

[[noreturn]] void wrongFieldCount(qint64 lineNo, std::size_t fields, int columns) {
    throw ConversionError(QStringLiteral("บรรทัดที่ %1 มีข้อมูล %2 ช่อง ไม่ตรงกับ %3 คอลัมน์ของบรรทัดแรก")
                              .arg(lineNo)
                              .arg(fields)
                              .arg(columns));
}

}  // namespace

// Fills values[0] to values[columnCount - 1] from one line. An empty field leaves its value
// untouched, so it keeps whatever the row held. The line number in messages comes from the caller.
void readRecordLine(std::string_view line, qint64 lineNo, const RecordLayout& layout,
                    QVariant* values, bool refuseLong) {
    const int columns = layout.columnCount();
    std::string_view rest = line;
    std::string scratch;
    for (int c = 0; c < columns; ++c) {
        // Every value is followed by a comma; the last one may lack it. A line that ends
        // before its last column lost its end.
        if (rest.empty())
            wrongFieldCount(lineNo, std::size_t(c), columns);
        const LayoutColumn& column = layout.column(c);
        std::string_view field = plainField(nextField(rest), scratch, lineNo, column);
        // An empty field skips the conversion, so an empty date or number is not an error.
        if (field.empty())
            continue;
        if (column.kind == ColumnKind::Text) {
            // One byte is one character in this code page: cut before decoding.
            if (column.width > 0 && field.size() > std::size_t(column.width)) {
                if (refuseLong && !column.display)
                    throw ConversionError(
                        QStringLiteral("บรรทัดที่ %1: %2 ยาว %3 ตัวอักษร เกินกว่า %4 ตัวอักษร")
                            .arg(lineNo)
                            .arg(column.name)
                            .arg(field.size())
                            .arg(column.width));
                field = field.substr(0, column.width);
            }
            values[c] = fromCp874(QByteArrayView(field.data(), qsizetype(field.size())));
            continue;
        }
        const QString text = fromCp874(QByteArrayView(field.data(), qsizetype(field.size())));
        try {
            values[c] = parseExchangeValue(column, text);
        } catch (const ConversionError& e) {
            throw ConversionError(QStringLiteral("%1 (line %2, column %3)")
                                      .arg(e.message())
                                      .arg(lineNo)
                                      .arg(column.name));
        }
    }
    // The extra fields are counted only for the message. For three columns and the line
    // "a","b","c","d", the leftover "d", makes four fields against three.
    if (!rest.empty()) {
        std::size_t fields = std::size_t(columns);
        while (!rest.empty()) {
            nextField(rest);
            ++fields;
        }
        wrongFieldCount(lineNo, fields, columns);
    }
}

void loadTableText(const std::vector<std::string>& lines, MemData& table, bool refuseLong) {
    const RecordLayout& layout = table.layout();
    MemData loaded(layout);
    // The header is one line, so the records number one fewer than the lines.
    loaded.reserve(lines.empty() ? 0 : int(lines.size() - 1));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // An empty line (a stray line break at the end of a file) is not a record.
        if (lines[i].empty())
            continue;
        const int row = loaded.appendRow();
        // The row's cells are written in place, starting at cell(row, 0).
        readRecordLine(lines[i], qint64(i + 1), layout,
                       loaded.m_values.data() + loaded.cell(row, 0), refuseLong);
    }
    // The target is replaced only after every line has been read.
    table = std::move(loaded);
}

void dataSetToFile(const MemData& table, const QString& file, std::int32_t key) {
    try {
        // The records are written as text lines and then stored with `key`, and ContainerError
        // becomes FileError.
        listToFile(dataSetToList(table), toPath(file), key);
    } catch (const ContainerError& e) {
        throw FileError(QString::fromStdString(e.what()));
    }
}

void fileToMemData(MemData& table, const QString& file, std::int32_t key) {
    MemData loaded(table.layout());
    try {
        // Reads in Lenient mode, so texts are not refused for their length. The loop runs until
        // the reader reports no more records.
        TableTextReader reader(file, table.layout(), key, TableTextReader::Checks::Lenient);
        while (reader.next(loaded)) {
        }
    } catch (const ContainerError& e) {
        throw FileError(QString::fromStdString(e.what()));
    }
    table = std::move(loaded);
}

}  // namespace velmora::exchange
