/*
 * Works out which record layout a file holds and turns rows of a MemData into CSV lines or
 * readable text. layoutOfFile gets the kind from kindOfFile and then picks the kind's main layout
 * or its items layout. A caller writes csvHeader once and then one csvRecord per row. Each value
 * goes through csvValue, which formats dates and leaves NULL empty, and then through
 * appendCsvField, which quotes it where needed.
 */
#include "Records.h"

#include <QFileInfo>
#include <ostream>
#include <stdexcept>

#include "exchange/ExchangeFileNames.h"
#include "exchange/ExchangeKinds.h"
#include "exchange/TableText.h"

namespace velmora::exchange::tool {

namespace {

QString csvValue(const LayoutColumn& column, const QVariant& v) {
    if (v.isNull())
        return {};
    if (column.kind == ColumnKind::Date) {
        const QDateTime dt = v.toDateTime();
        // A value at exactly 00:00:00 prints as the date alone, so a column that holds only days
        // gets no time part; any other time of day keeps HH:mm:ss.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return exchangeValueText(column, v);
}

void appendCsvField(QString& line, const QString& value) {
    // A field is quoted only when it holds a comma, a quote, CR or LF; inner quotes are doubled,
    // so a"b becomes "a""b".
    const bool quote = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                       value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
    if (!quote) {
        line += value;
        return;
    }
    QString escaped = value;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    line += QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace

std::optional<ExchangeKind> kindOfFile(const std::string& file, std::optional<char> kind) {
    // A kind given on the command line wins over the file name, even when the name would tell
    // another kind.
    return kind ? exchangeKindOfLetter(QLatin1Char(*kind))
                : exchangeKindOfFile(QString::fromStdString(file));
}

const RecordLayout& layoutOfFile(const std::string& file, std::optional<char> kind, bool items) {
    const QString name = QString::fromStdString(file);
    const std::optional<ExchangeKind> k = kindOfFile(file, kind);
    if (!k)
        throw std::invalid_argument(
            kind ? "the kind must be one of " + exchangeKindLetters(", ", ", ").toStdString()
                 : "the kind cannot be told from the file name; give --kind " +
                       exchangeKindLetters("|", "|").toStdString());
    const ExchangeKindDefinition& info = exchangeKind(*k);
    // QFileInfo::suffix is the text after the last dot, compared without case, so both X.papx and
    // X.PAPX count as items files.
    const bool itemsFile =
        items || QFileInfo(name).suffix().compare(QLatin1String("papx"), Qt::CaseInsensitive) == 0;
    if (!itemsFile)
        return recordLayout(info.main);
    // The kind is checked for an items file only when one is asked for, so a main file of such a
    // kind still gets its layout.
    if (!info.items)
        throw std::invalid_argument(std::string("kind ") + info.letter + " has no items file");
    return recordLayout(*info.items);
}

std::string csvHeader(const RecordLayout& layout) {
    QStringList header;
    for (const LayoutColumn& c : layout.columns())
        header.append(c.name);
    return (QStringLiteral("\uFEFF") + header.join(QLatin1Char(',')) + QStringLiteral("\r\n"))
        .toStdString();
}

// Writes every column of the layout, in layout order, for one row; toCsv always passes row 0 of a
// one-row table.
std::string csvRecord(const MemData& table, int row) {
    const RecordLayout& layout = table.layout();
    QString line;
    for (int c = 0; c < layout.columnCount(); ++c) {
        if (c > 0)
            line += QLatin1Char(',');
        appendCsvField(line, csvValue(layout.column(c), table.value(row, c)));
    }
    return (line + QStringLiteral("\r\n")).toStdString();
}

void printRecords(std::ostream& out, const MemData& table, int count) {
    const RecordLayout& layout = table.layout();
    // Stops at whichever comes first, the table's rows or `count`; a count of 0 or less prints
    // nothing, and records are numbered from 1.
    for (int r = 0; r < table.rowCount() && r < count; ++r) {
        out << "record " << r + 1 << ":\n";
        for (int c = 0; c < layout.columnCount(); ++c) {
            const QVariant& v = table.value(r, c);
            if (!v.isNull())
                out << "  " << layout.column(c).name.toStdString() << " = "
                    << exchangeValueText(layout.column(c), v).toStdString() << "\n";
        }
    }
}

}  // namespace velmora::exchange::tool
