/*
 * Builds the printed form of an analysis. analysisReport lays out the page header and the ruled
 * column headings that repeat on every page, and the caller adds the details and the summary.
 * listReport puts that header over a SearchResult whose rows become detail bands one at a time, as
 * the layout asks for them. countTableReport fills a fixed portrait table of summary rows, a total
 * row and an optional chart. analysisPrintHeading supplies the header texts and the print time,
 * and showPrintout runs the layout under guarded and shows the report only when one comes back.
 */
#include "AnalysisPrintout.h"

#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/ReportFormat.h"
#include "platform/SearchResult.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"

namespace velmora {

// The site text is read from the site settings at call time, and the print time is stamped here
// with Clock::now(), not when the report is laid out.
AnalysisPrintHeading analysisPrintHeading(DataModule& dm, const QString& heading,
                                          const QString& criteria) {
    AnalysisPrintHeading h;
    h.site = dm.site().titleAndName();
    h.heading = heading;
    h.criteria = criteria;
    h.printedAt = Clock::now();
    return h;
}

// guarded gives an empty optional when make fails; then no report is shown and the failure is left
// to guarded's handling.
void showPrintout(Interaction& ui, const std::function<Report()>& make) {
    if (const std::optional<Report> report = guarded(ui, make))
        ui.showReport(*report);
}

// Body and column types are both size 12, the column type bold; the totals of addListTotal and
// countTableReport reuse the bold one.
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
    // Top line: the site at the left and the page number in the last 40 mm. Every later line
    // starts from y = 7 and moves y down by the height it took.
    h.text(0, 0, width - 40, 6, heading.site, small);
    h.pageNumber(width - 40, 0, 40, 6, QStringLiteral("หน้า :"), small);
    double y = 7;
    h.wrappedText(0, y, width, 9, heading.heading, ReportFont::of(17, true)).align =
        TextAlign::Center;
    // Worked: a heading, a criteria line and one extra line give y = 7 + 9 + 6 + 6 = 28 for the
    // last header line, and a band height of 35.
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
    // The group line and the print time share one line. The group line stops 80 mm short of the
    // right edge, where the print time sits right-aligned, so the print time keeps that line even
    // without a group line.
    if (!heading.groupLine.isEmpty()) {
        h.wrappedText(0, y, width - 80, 6, heading.groupLine, analysisColumnFont());
    }
    h.text(width - 80, y, 80, 6,
           QStringLiteral("วันที่พิมพ์รายงาน : ") + thaiDateTimeShort(heading.printedAt), small,
           TextAlign::Right);
    y += 7;
    // The band's height is the running y, so the column headings start directly under the header's
    // last line.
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

// The field's text as the row gives it, with no formatting.
ListPrintColumn::Value printedField(const QString& field) {
    return [field](const SearchRow& row) { return row.text(field); };
}

// The stored value is read back as a database date, then printed as a short Thai date.
ListPrintColumn::Value printedDate(const QString& field) {
    return [field](const SearchRow& row) { return thaiDateShort(dateFromDb(row.value(field))); };
}

// A null field prints empty rather than 0. Other values pass through double and are truncated
// toward zero, so 45.9 prints as 45.
ListPrintColumn::Value printedWholeNumber(const QString& field) {
    return [field](const SearchRow& row) {
        const QVariant v = row.value(field);
        return v.isNull() ? QString() : QString::number(qint64(v.toDouble()));
    };
}

Report listReport(const AnalysisPrintHeading& heading, const QVector<ListPrintColumn>& columns,
                  SearchResult& rows, const QString& noRows, const ListPrintStyle& style,
                  PageOrientation orientation) {
    QVector<PrintColumn> headings;
    for (const ListPrintColumn& c : columns)
        headings << PrintColumn{c.title, c.x, c.width - 1, 0, c.align};
    Report r = analysisReport(heading, headings, orientation);
    // Reading row 0 is enough to tell whether the result is empty; no other rows are read here.
    if (rows.row(0).isNull()) {
        addNoRowsLine(r, noRows, style.body);
        return r;
    }
    // The callback holds rows by reference, which is why rows must outlive the report; columns and
    // style are copied into it. It returns false at the first null row, and that ends the details.
    r.moreDetails = [&rows, columns, style, stressedFont = analysisColumnFont()](qsizetype i,
                                                                                 ReportBand& band) {
        const SearchRow& row = rows.row(i);
        if (row.isNull())
            return false;
        // A row is stressed only when a stressed predicate is set and returns true for it. The
        // bold type is made once, when the callback is built, not once per row.
        const ReportFont& font = style.stressed && style.stressed(row) ? stressedFont : style.body;
        const double h = style.rowHeight;
        band.height = h;
        for (const ListPrintColumn& c : columns) {
            const QString text = c.value(row);
            // Only wrapping columns are measured and may make the row taller; the others are set
            // on one line with their own alignment.
            if (c.wraps)
                band.wrappedText(c.x, 0, c.width - 1, h, text, font);
            else
                band.text(c.x, 0, c.width - 1, h, text, font, c.align);
        }
        return true;
    };
    return r;
}

void addNoRowsLine(Report& r, const QString& text, const ReportFont& font) {
    // An 8 mm detail with the text 1 mm down, centred across the whole printable width.
    r.addDetail(8).text(0, 1, r.page.printableWidth(), 6, text, font, TextAlign::Center);
}

// Positions count back from the right edge: the label ends at width − 60, the count takes the 30
// mm from width − 58, and the unit takes the last 26 mm.
void addListTotal(Report& r, qint64 total, const QString& unit) {
    const double width = r.page.printableWidth();
    const ReportFont bold = analysisColumnFont();
    ReportBand& s = r.summary;
    s.ruleAbove = true;
    s.text(width - 100, 1, 40, 6, QStringLiteral("รวม"), bold, TextAlign::Right);
    s.text(width - 58, 1, 30, 6, printedCount(total), bold, TextAlign::Right);
    s.text(width - 26, 1, 26, 6, unit, bold);
    s.height = 8;
}

QString printedCount(qint64 n) {
    return formatThousands(n);
}

QString printedPercent(double p) {
    return formatThousands(p, 2);
}

namespace {
constexpr double kCountRow = 6;
}

Report countTableReport(const AnalysisPrintHeading& heading, const QString& valueTitle,
                        const SummaryTable& table, qint64 total, bool percent,
                        const ChartData& chart, const QString& noRows, const QString& unit) {
    // A narrow table in the middle of the portrait page: the value, the count, the share; the
    // total closes the table on the page of its last row, the chart follows under it.
    const double left = 15, valueWidth = 100, countX = left + valueWidth, countWidth = 25;
    // Worked positions: value 15–115 mm, count 115–140, unit from 142, percent 152–177. The unit
    // column only holds text in the total row.
    const double unitX = countX + countWidth + 2, percentX = unitX + 10, percentWidth = 25;
    QVector<PrintColumn> columns{
        {valueTitle, left, valueWidth, 0, TextAlign::Left},
        {QStringLiteral("จำนวน"), countX, countWidth, 0, TextAlign::Right}};
    // The percent heading is added only when asked, and only then do the details print shares.
    if (percent)
        columns << PrintColumn{QStringLiteral("ร้อยละ"), percentX, percentWidth, 0,
                               TextAlign::Right};
    Report r = analysisReport(heading, columns);
    const double width = r.page.printableWidth();
    const ReportFont body = analysisBodyFont();
    // Each summary row is a 6 mm detail, and its value text stops 2 mm before the count. A null
    // share prints empty.
    for (const SummaryRow& row : table.rows) {
        ReportBand& d = r.addDetail(kCountRow);
        d.wrappedText(left, 0, valueWidth - 2, kCountRow, row.value(summary::kName).toString(),
                      body);
        d.text(countX, 0, countWidth, kCountRow,
               printedCount(row.value(summary::kCount).toLongLong()), body, TextAlign::Right);
        if (percent) {
            const QVariant p = row.value(summary::kShare);
            d.text(percentX, 0, percentWidth, kCountRow,
                   p.isNull() ? QString() : printedPercent(p.toDouble()), body, TextAlign::Right);
        }
    }
    // With no rows, the no-rows line goes first, so the total row still follows with the given
    // total.
    if (table.rows.isEmpty())
        addNoRowsLine(r, noRows);
    // The total is a detail rather than the summary, so it stays on the page of the last row. It
    // is 2 mm taller, for its rule and its 1 mm offset.
    ReportBand& t = r.addDetail(kCountRow + 2);
    t.ruleAbove = true;
    const ReportFont bold = analysisColumnFont();
    t.text(left, 1, valueWidth - 2, kCountRow, QStringLiteral("รวม"), bold);
    t.text(countX, 1, countWidth, kCountRow, printedCount(total), bold, TextAlign::Right);
    t.text(unitX, 1, 10, kCountRow, unit, bold);
    // The chart is centred: on a printable width of 180 mm it starts at (180 − 160) / 2 = 10 mm.
    // The summary is 8 mm taller than the chart, to hold its 4 mm offset.
    if (!chart.isEmpty()) {
        const double chartWidth = 160, chartHeight = 90;
        r.summary.chart((width - chartWidth) / 2, 4, chartWidth, chartHeight, chart);
        r.summary.height = chartHeight + 8;
    }
    return r;
}

}  // namespace velmora
