#include "AnalysisPrintout.h"

#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/ReportFormat.h"
#include "core/ThaiCalendar.h"

namespace velmora {

AnalysisPrintHeading analysisPrintHeading(DataModule& dm, const QString& heading,
                                          const QString& criteria) {
    AnalysisPrintHeading h;
    h.site = dm.site().titleAndName();
    h.heading = heading;
    h.criteria = criteria;
    h.printedAt = Clock::now();
    return h;
}

ReportFont analysisBodyFont() {
    return ReportFont::of(12);
}

ReportFont analysisColumnFont() {
    return ReportFont::of(12, true);
}

Report analysisReport(const AnalysisPrintHeading& heading, const QVector<PrintColumn>& columns,
                      PageOrientation orientation) {
    Report r;
    r.title = heading.heading;
    r.page.orientation = orientation;
    const double width = r.page.printableWidth();
    const ReportFont small = ReportFont::of(10);

    // A long heading or criteria line wraps and pushes the lines under it down.
    ReportBand& h = r.pageHeader;
    h.text(0, 0, width - 40, 6, heading.site, small);
    h.pageNumber(width - 40, 0, 40, 6, QStringLiteral("หน้า :"), small);
    double y = 7;
    h.wrappedText(0, y, width, 9, heading.heading, ReportFont::of(17, true)).align =
        TextAlign::Center;
    y += 9;
    if (!heading.criteria.isEmpty()) {
        h.wrappedText(0, y, width, 6, heading.criteria, analysisBodyFont()).align =
            TextAlign::Center;
        y += 6;
    }
    for (const QString& line : heading.extraLines) {
        h.text(0, y, width, 6, line, analysisBodyFont(), TextAlign::Center);
        y += 6;
    }
    if (!heading.groupLine.isEmpty()) {
        h.wrappedText(0, y, width - 80, 6, heading.groupLine, analysisColumnFont());
    }
    h.text(width - 80, y, 80, 6,
           QStringLiteral("วันที่พิมพ์รายงาน : ") + thaiDateTimeShort(heading.printedAt), small,
           TextAlign::Right);
    y += 7;
    h.height = y;

    int lines = 0;
    for (const PrintColumn& c : columns)
        lines = std::max(lines, c.line + 1);
    const double lineHeight = 6;
    ReportBand& c = r.columnHeader;
    c.height = lines * lineHeight + 1;
    c.ruleAbove = c.ruleBelow = true;
    for (const PrintColumn& col : columns)
        c.wrappedText(col.x, 0.5 + col.line * lineHeight, col.width, lineHeight, col.title,
                      analysisColumnFont())
            .align = col.align;
    return r;
}

QString printedCount(qint64 n) {
    return formatThousands(n);
}

QString printedPercent(double p) {
    return formatThousands(p, 2);
}

}  // namespace velmora
