#include "CsvReader.h"

namespace velmora {

QVector<CsvRecord> readCsv(const QString& text, CsvOptions options) {
    QVector<CsvRecord> out;
    CsvRecord record;
    QString field;
    bool inQuotes = false;
    bool wasQuoted = false;     // the field being read opened with a quote
    bool fieldStarted = false;  // the field has more than leading blanks
    bool recordStarted = false;
    int line = 1;
    const auto endField = [&] {
        record.fields << (options.trimFields ? field.trimmed() : field);
        record.quoted << wasQuoted;
        field.clear();
        wasQuoted = fieldStarted = false;
    };
    const auto endRecord = [&] {
        endField();
        // A line holding nothing, or only "", carries no record.
        const bool blank = record.fields.size() == 1 && record.fields.front().isEmpty();
        if (!blank)
            out << record;
        record = CsvRecord{};
        recordStarted = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = text.startsWith(QChar(0xFEFF)) ? 1 : 0; i < n; ++i) {
        const QChar c = text[i];
        const bool lineEnd = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;  // CR LF is one line end
        if (!recordStarted) {
            record.line = line;
            recordStarted = true;
        }
        if (inQuotes) {
            if (c != QLatin1Char('"'))
                field += lineEnd ? QChar(QLatin1Char('\n')) : c;
            else if (i + 1 < n && text[i + 1] == QLatin1Char('"'))
                field += text[++i];
            else
                inQuotes = false;
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            field.clear();  // blanks before the opening quote are not part of the value
            inQuotes = wasQuoted = fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (lineEnd) {
            endRecord();
        } else {
            field += c;
            if (!c.isSpace())
                fieldStarted = true;
        }
        if (lineEnd)
            ++line;
    }
    if (inQuotes)
        record.unclosedQuote = true;
    if (recordStarted)
        endRecord();
    return out;
}

}  // namespace velmora
