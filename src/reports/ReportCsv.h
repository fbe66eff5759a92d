// Reports as CSV for a spreadsheet: UTF-8, one line a row, the first line the column titles;
// a field holding a comma, a quote or a line break is quoted, its quotes doubled.
#pragma once

#include "PapAnalysisFormLogic.h"

#include "platform/SearchQuery.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace velmora {

class Interaction;
class SearchResult;
class SearchRow;

// One line without its line end.
QString csvLine(const QStringList& fields);
// The lines, each ended by "\n", in UTF-8 (no byte-order mark).
QByteArray csvText(const QVector<QStringList>& lines);
// Writes the lines to `path` (replacing it) in UTF-8 with a byte-order mark, by which the
// common spreadsheets know the encoding of the Thai texts. FileError when it cannot be written.
void writeCsv(const QString& path, const QVector<QStringList>& lines);

// A list read to its end as CSV lines: the columns' titles (a title of two lines on one), then
// a line a row, each field the text `field` gives (by default the text the grid shows). The
// grid's own result stays as far as the grid has read it: `rows` is one read afresh.
using CsvField = std::function<QString(const SearchRow&, const SearchColumn&)>;
QVector<QStringList> csvListLines(const QVector<SearchColumn>& columns, SearchResult& rows,
                                  const CsvField& field = {});
// A summary as CSV lines: the titles (each on one line), a line a row with the text `figure`
// gives each cell, and the footers without thousands separators ("รวม" first when the first
// column has none).
QVector<QStringList> csvSummaryLines(
    const QVector<SummaryColumn>& columns, const SummaryTable& table,
    const QHash<QString, QString>& footers,
    const std::function<QString(const QVariant&, SummaryColumn::Format)>& figure);

// A count as a grid shows it, its thousands separated ("1,234"); a share with two decimals
// ("12.50"); a figure as CSV writes it, without thousands separators (empty for none).
QString countText(qint64 n);
QString shareText(double p);
QString csvFigure(const QVariant& v, SummaryColumn::Format format);

// "บันทึกเป็น CSV": asks for the file (starting at `suggested`) and writes the lines there; the
// file written, or empty when the user cancelled or it could not be written (the reason shown
// through `ui`).
QString saveCsvAs(Interaction& ui, const QString& suggested,
                  const std::function<QVector<QStringList>()>& lines);

}  // namespace velmora
