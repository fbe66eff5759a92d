#include "csvtable.h"

#include "errors.h"

namespace velmora {

CsvTable parseCsv(const QString& text, const QString& source) {
    CsvTable table;
    QVector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;      // inside a quoted field
    bool wasQuoted = false;   // the current field was quoted: "" is an empty text, not NULL
    QVector<bool> quotedFlags;
    QVector<QVector<bool>> recordQuoted;
    const auto endField = [&]() {
        record << field;
        quotedFlags << wasQuoted;
        field.clear();
        wasQuoted = false;
    };
    const auto endRecord = [&]() {
        endField();
        records << record;
        recordQuoted << quotedFlags;
        record.clear();
        quotedFlags.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\n')) {
            endRecord();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    if (quoted)
        throw FileError(QStringLiteral("%1: a quoted field is not closed").arg(source));
    if (!field.isEmpty() || !record.isEmpty())
        endRecord();
    if (records.isEmpty())
        throw FileError(QStringLiteral("%1: no header line").arg(source));

    table.columns = records.front();
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList& fields = records[r];
        if (fields.size() == 1 && fields.front().isEmpty() && !recordQuoted[r].front())
            continue;  // blank line
        if (fields.size() != table.columns.size())
            throw FileError(QStringLiteral("%1: line %2 has %3 fields, expected %4")
                                .arg(source)
                                .arg(r + 1)
                                .arg(fields.size())
                                .arg(table.columns.size()));
        QVariantList row;
        row.reserve(fields.size());
        for (qsizetype f = 0; f < fields.size(); ++f) {
            if (fields[f].isEmpty() && !recordQuoted[r][f])
                row << QVariant(QMetaType::fromType<QString>());
            else
                row << fields[f];
        }
        table.rows << row;
    }
    return table;
}

}  // namespace velmora
