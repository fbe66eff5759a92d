// Reader of the seed files: UTF-8 CSV with a header row, RFC 4180 quoting, empty field = NULL.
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

// Throws FileError naming `source` when a quote is left open or a row has the wrong width.
CsvTable parseCsv(const QString& text, const QString& source);

}  // namespace velmora
