// What every printed analysis shares: the page header (the site, the page number, the report's
// heading and criteria line, the print time) above its ruled column headings, and the number
// texts of the printed totals and percentages.
#pragma once

#include "core/Report.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace velmora {

class DataModule;

struct AnalysisPrintHeading {
    QString site;            // the site's title and name
    QString heading;         // the report's title
    QString criteria;        // its criteria line (may be empty)
    QString groupLine;       // a drill-down's group line, printed at the left under the criteria
    QStringList extraLines;  // further header lines of a layout ("จำนวนที่ทำการตรวจ ... คน")
    QDateTime printedAt;
};

// The heading of a printout of `dm`'s site, printed now.
AnalysisPrintHeading analysisPrintHeading(DataModule& dm, const QString& heading,
                                          const QString& criteria);

// A column heading: its text, its left edge and width in mm, its line (from 0) in a heading of
// several lines, and its alignment.
struct PrintColumn {
    QString title;
    double x = 0, width = 0;
    int line = 0;
    TextAlign align = TextAlign::Left;
};

// A report with the page header and the ruled column headings of `columns`, printed on every
// page; the details and the summary are the caller's.
Report analysisReport(const AnalysisPrintHeading& heading, const QVector<PrintColumn>& columns,
                      PageOrientation orientation = PageOrientation::Portrait);

// "1,234"; "12.50" (two decimals, thousands separated).
QString printedCount(qint64 n);
QString printedPercent(double p);

// The type of printed analyses: body text, headings, headings of columns.
ReportFont analysisBodyFont();
ReportFont analysisColumnFont();

}  // namespace velmora
