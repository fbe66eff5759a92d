#include "CsvTable.h"

#include "CsvReader.h"
#include "Errors.h"

namespace velmora {

CsvTable parseCsv(const QString& text, const QString& source) {
    const QVector<CsvRecord> records = readCsv(text);
    if (!records.isEmpty() && records.back().unclosedQuote)
        throw FileError(QStringLiteral("%1: a quoted field is not closed").arg(source));
    if (records.isEmpty())
        throw FileError(QStringLiteral("%1: no header line").arg(source));

    CsvTable table;
    table.columns = records.front().fields;
    for (qsizetype r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (record.fields.size() != table.columns.size())
            throw FileError(QStringLiteral("%1: line %2 has %3 fields, expected %4")
                                .arg(source)
                                .arg(record.line)
                                .arg(record.fields.size())
                                .arg(table.columns.size()));
        QVariantList row;
        row.reserve(record.fields.size());
        for (qsizetype f = 0; f < record.fields.size(); ++f) {
            if (record.fields[f].isEmpty() && !record.quoted[f])
                row << QVariant(QMetaType::fromType<QString>());
            else
                row << record.fields[f];
        }
        table.rows << row;
    }
    return table;
}

}  // namespace velmora
