// The one CSV reader of the program: seed files, register files and the exchange tool's CSV.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora {

// One record of a CSV text with the physical line it starts on.
struct CsvRecord {
    int line = 0;  // 1 = the first line of the text
    QStringList fields;
    QVector<bool> quoted;        // per field: it was written in quotes ("" is then an empty text)
    bool unclosedQuote = false;  // the text ended inside this record's quoted field
};

struct CsvOptions {
    // Register files typed by hand carry spaces around the commas; seed files do not.
    bool trimFields = false;
};

// RFC 4180 read tolerantly: CR LF, LF or a lone CR end a line; a quote opens a quoted field only
// at the start of the field (anywhere else it is an ordinary character); "" inside a quoted
// field is one quote and a line break there is kept as one '\n'. A leading byte-order mark is
// skipped. A line holding no text (or only "") gives no record.
QVector<CsvRecord> readCsv(const QString& text, CsvOptions options = {});

}  // namespace velmora
