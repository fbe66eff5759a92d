// A CSV text with a header row read as a table (seed files): an empty field unquoted is NULL.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace velmora {

struct CsvTable {
    QStringList columns;
    QVector<QVariantList> rows;  // a null QVariant for an empty field
};

// Throws FileError naming `source` when a quote is left open or a row has the wrong width (by
// the line it starts on).
CsvTable parseCsv(const QString& text, const QString& source);

}  // namespace velmora
