// The printed summary of one export, to be signed and sent with the file: a line per record
// written, in the order written, the total and a signature block; its columns and lines are the
// kind's (ExchangeKindDefinition::summary).
#pragma once

#include "MemData.h"

#include "platform/Report.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

namespace velmora {
class DataModule;
}

namespace velmora::exchange {

// What the export says at the top of its summary.
struct ExportHeading {
    QString title;       // "รายงานการ Export ข้อมูล..."
    QString unitLine;    // the unit the records are of or for
    QString periodLine;  // the date range, or empty
    qsizetype count = 0;
};

// A date and a number as a summary line prints them; NULL as the empty text.
QString summaryDate(const QVariant& value);
QString summaryNumber(const QVariant& value);

class ExportSummary {
public:
    explicit ExportSummary(ExchangeKind kind) : m_kind(kind) {}

    ExchangeKind kind() const { return m_kind; }
    // The column headings, in the order of each line's texts.
    QStringList headings() const;
    // The lines of the records of `chunk`, the kind's main layout with its display columns
    // filled (a result's line also shows its request and its chosen items, read from `dm`).
    void addRecords(const MemData& chunk, DataModule& dm);
    const QVector<QStringList>& lines() const { return m_lines; }

    // The A4 summary: title, unit line, print time, page number, the site line (`siteLine`),
    // the period line (none for follow-up), the headings; the lines; "รวม" n "คน" and the
    // signature block.
    Report report(const ExportHeading& heading, const QString& siteLine,
                  const QDateTime& printedAt) const;
    // The site line of the kind: the site's title and name, or its name only.
    static QString siteLine(ExchangeKind kind, DataModule& dm);

private:
    ExchangeKind m_kind;
    QVector<QStringList> m_lines;
};

}  // namespace velmora::exchange
