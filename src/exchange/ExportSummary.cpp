/*
 * Lays out a kind's printed summary as a Report. addRecords collects the lines chunk by chunk
 * through the kind's lines function, in the order written, and report() places the page header,
 * the column headings, one detail band per line, and the total with the signature block. Positions
 * are millimetres; a kind's columns may sit on several lines inside one record's band.
 */
#include "ExportSummary.h"

#include "ExchangeKinds.h"

#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"

#include <QLocale>

namespace velmora::exchange {

QString summaryDate(const QVariant& value) {
    // Only the date part of a date-time is printed.
    return value.isNull() ? QString() : thaiDateShort(value.toDateTime().date());
}

QString summaryNumber(const QVariant& value) {
    // Up to 15 significant digits without trailing zeros, so 12345.0 prints as "12345" and 2.50 as
    // "2.5".
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15);
}

QStringList ExportSummary::headings() const {
    QStringList out;
    for (const SummaryColumn& c : exchangeKind(m_kind).summary.columns)
        out << QString::fromUtf8(c.heading);
    return out;
}

void ExportSummary::addRecords(const MemData& t, DataModule& dm) {
    // Each call appends, so the lines follow the order of the chunks passed in.
    m_lines += exchangeKind(m_kind).summary.lines(t, dm);
}

QString ExportSummary::siteLine(ExchangeKind kind, DataModule& dm) {
    return exchangeKind(kind).summary.siteNameOnly ? dm.site().orgName() : dm.site().titleAndName();
}

Report ExportSummary::report(const ExportHeading& heading, const QString& siteLine,
                             const QDateTime& printedAt) const {
    Report r;
    r.title = heading.title;
    r.page.orientation = PageOrientation::Portrait;
    const double width = r.page.printableWidth();
    const ReportFont body = ReportFont::of(12);
    const ReportFont small = ReportFont::of(9.5);

    ReportBand& h = r.pageHeader;
    h.height = 36;
    h.text(0, 0, width, 9, heading.title, ReportFont::of(18, true), TextAlign::Center);
    h.text(0, 9, width, 7, heading.unitLine, body, TextAlign::Center);
    h.text(width - 90, 16, 90, 6, QStringLiteral("วันที่พิมพ์รายงาน : ") + thaiDateTimeShort(printedAt),
           small, TextAlign::Right);
    h.pageNumber(width - 40, 22, 40, 6, QStringLiteral("หน้า : "), small);
    h.text(0, 22, width - 40, 6, siteLine, body);
    const SummaryDefinition& kind = exchangeKind(m_kind).summary;
    // Without a range the period line is empty text; a kind without a period line leaves the space
    // blank.
    if (kind.periodLine)
        h.text(0, 28, width - 40, 6, heading.periodLine, body);

    const QVector<SummaryColumn>& columns = kind.columns;
    const int lines = columns.back().line + 1;
    const double lineHeight = 5;
    ReportBand& c = r.columnHeader;
    c.height = lines * lineHeight + 1;
    c.ruleAbove = c.ruleBelow = true;
    ReportFont headingFont = small;
    headingFont.bold = true;
    for (const SummaryColumn& col : columns)
        c.wrappedText(col.x, 0.5 + col.line * lineHeight, col.width - 1, lineHeight,
                      QString::fromUtf8(col.heading), headingFont);

    const ReportFont numbers = ReportFont::of(8);
    ReportFont italic = small;
    italic.italic = true;
    for (const QStringList& line : m_lines) {
        ReportBand& d = r.addDetail(lines * lineHeight + 1);
        for (int i = 0; i < columns.size(); ++i) {
            const SummaryColumn& col = columns[i];
            if (col.number)
                d.text(col.x, 0.5 + col.line * lineHeight, col.width - 0.5, lineHeight,
                       line.value(i), numbers);
            else
                d.wrappedText(col.x, 0.5 + col.line * lineHeight, col.width - 1, lineHeight,
                              line.value(i), col.italic ? italic : small);
        }
    }

    ReportBand& s = r.summary;
    s.height = 62;
    s.ruleAbove = true;
    s.text(0, 2, width, 7,
           QStringLiteral("รวม ") + QLocale(QLocale::English).toString(qlonglong(heading.count)) +
               QStringLiteral(" คน"),
           ReportFont::of(13, true));
    // The signature block sits in a 95 mm column at the right edge.
    const double x = width - 95;
    s.text(x, 14, 95, 7, QStringLiteral("รับรองข้อมูลถูกต้อง"), body, TextAlign::Center);
    s.text(x, 24, 95, 7, QStringLiteral("ลงชื่อ ............................................."),
           body);
    s.text(x, 32, 95, 7, QStringLiteral("(                                             )"), body,
           TextAlign::Center);
    s.text(x, 40, 95, 7, QStringLiteral("ตำแหน่ง............................................."),
           body);
    s.text(x, 48, 95, 7, QStringLiteral("วันที่ส่ง............................................."),
           body);
    return r;
}

}  // namespace velmora::exchange
