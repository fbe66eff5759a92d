/*
 * Builds the printed banded reports of the Pap smear analyses. Both entry points first merge the
 * call's heading, criteria line and group line into the given heading, then choose a layout
 * function by call.layout. Summary layouts draw one detail band per SummaryTable row and a summary
 * band whose totals come from call.numbers by index. List layouts describe their columns as
 * ListColumn values and let listPrintout make each row's band from the SearchResult as the report
 * is laid out. Each layout puts the no-rows line in place of empty rows, and a summary's chart
 * goes under its summary band last.
 */
#include "PapReportPrintouts.h"

#include "records/PersonTexts.h"
#include "records/Schema.h"

#include <functional>

namespace velmora {

namespace {

// Texts printed after counts and percentages and on total lines. Every layout uses these shared
// constants, so a change shows in all of them.
const QString kPeople = QStringLiteral("คน");
const QString kPercent = QStringLiteral("%");
const QString kTotal = QStringLiteral("รวม");

// Every row height and text offset below is built from this value. A one-line detail band is kRow
// + 1 = 7 mm, and a two-line list row is 2 * 6 + 1 = 13 mm.
constexpr double kRow = 6;  // the height of one printed line of a row, mm

// Index i into the call's numbers, whose meaning each layout fixes. For example, AgeBands reads 0
// for its header line, 1 for the grand total, 2 for in-area and 3 for out-of-area.
qint64 number(const PapPrintCall& call, int i) {
    return call.numbers.value(i);
}

// A null count leaves its cell blank rather than printing 0, so a missing figure is told apart
// from a zero one.
QString countText(const QVariant& v) {
    return v.isNull() ? QString() : printedCount(v.toLongLong());
}

// A percentage that could not be worked out (no base) prints as 0.00.
QString percentText(const QVariant& v) {
    return printedPercent(v.isNull() ? 0.0 : v.toDouble());
}

// Worked here because the total lines have no query column to read. For example, 45 of 60 gives
// 75.0. A base of 0 or less gives 0.0 rather than dividing by zero.
QString percentOf(qint64 part, qint64 base) {
    return printedPercent(base > 0 ? double(part) * 100 / double(base) : 0.0);
}

// Null or empty values give an empty cell. The 'g' format with 15 significant digits drops the
// trailing zeros of whole numbers, so an age stored as 35.0 prints as 35.
QString numberText(const QVariant& v) {
    return v.isNull() || v.toString().isEmpty() ? QString()
                                                : QString::number(v.toDouble(), 'g', 15);
}

// Column builder: the heading's line defaults to 0 (the first heading line) and the text is
// left-aligned unless stated.
PrintColumn column(const QString& title, double x, double width, int line = 0,
                   TextAlign align = TextAlign::Left) {
    return PrintColumn{title, x, width, line, align};
}

// The smaller type used by the RecordNo and IdNo list columns, so long record and ID numbers fit
// their narrow columns.
ReportFont numberFont() {
    return ReportFont::of(10);
}

// A text on one line of a row: numbers right-aligned in their column.
void cell(ReportBand& band, double x, double y, double width, const QString& text,
          TextAlign align = TextAlign::Left) {
    // The height is always kRow, so unlike block this text never takes more than one line.
    band.text(x, y, width, kRow, text, analysisBodyFont(), align);
}

// A text that breaks into lines within its column and makes its row taller.
void block(ReportBand& band, double x, double y, double width, const QString& text,
           double height = kRow, const ReportFont& font = analysisBodyFont()) {
    // The height defaults to one line. The request list's result column passes two lines so its
    // adequacy and category both fit.
    band.wrappedText(x, y, width, height, text, font);
}

// Fields the caller already filled win. Only the empty heading, criteria and group line are taken
// from the call, so a caller can override any of them.
AnalysisPrintHeading headingOf(const PapPrintCall& call, const AnalysisPrintHeading& given) {
    AnalysisPrintHeading h = given;
    if (h.heading.isEmpty())
        h.heading = call.heading;
    if (h.criteria.isEmpty())
        h.criteria = call.criteriaLine;
    if (h.groupLine.isEmpty())
        h.groupLine = call.groupLine;
    return h;
}

// Replaces whatever summary band the report had, so each layout calls this once. The rule above
// separates the totals from the last detail row.
ReportBand& summaryBand(Report& r, double height) {
    r.summary = ReportBand(height);
    r.summary.ruleAbove = true;
    return r.summary;
}

// A chart under the texts of the summary band, on the page's whole width.
void placeChart(Report& r, const ChartData& chart) {
    // With no chart the summary band keeps its height.
    if (chart.isEmpty())
        return;
    constexpr double kChartHeight = 90;
    ReportBand& s = r.summary;
    // The chart starts 4 mm below the band's current content and the band grows by the chart plus
    // 6 mm. For example, a 9 mm band puts the chart at 13 mm and becomes 9 + 96 = 105 mm tall.
    // This is why placeChart runs after the layout has built its summary.
    s.chart(0, s.height + 4, r.page.printableWidth(), kChartHeight, chart);
    s.height += kChartHeight + 6;
}

// The layouts of one description, a count and a percentage per row (reasons, adequacy and
// general categories with their breakdowns): the count followed by `unit` when there is one.
struct Counted {
    QString descriptionTitle;
    // The SummaryRow key whose text fills the description column, e.g. reason_full for the reasons
    // and DES for the categories.
    QString descriptionField;
    QString countTitle;
    // Printed after each count and after the total. It is empty for the reasons layout, which then
    // prints counts alone.
    QString unit;
};

// Left edges and widths in mm: counts 110–140, the unit at 142, percentages 152–178 and the
// percent sign at 180.
constexpr double kCountX = 110, kCountWidth = 30, kUnitX = 142, kPercentX = 152, kPercentWidth = 26,
                 kPercentSignX = 180;
// A count's heading may be wider than its numbers: it ends where they end.
constexpr double kCountHeadingX = 95;

// The count heading runs from 95 to 140 mm (110 + 30 - 95 = 45 wide), right-aligned so its right
// edge meets the numbers'. Rows read MNUM and mpercent from the query. The total line prints the
// `total` handed in, not a sum of the rows, and has no percentage.
Report countedPrintout(const AnalysisPrintHeading& h, const Counted& layout,
                       const SummaryTable& table, qint64 total) {
    Report r = analysisReport(
        h, {column(layout.descriptionTitle, 0, kCountHeadingX - 2),
            column(layout.countTitle, kCountHeadingX, kCountX + kCountWidth - kCountHeadingX, 0,
                   TextAlign::Right),
            column(QStringLiteral("ร้อยละ"), kPercentX, kPercentWidth, 0, TextAlign::Right)});
    for (const SummaryRow& row : table.rows) {
        ReportBand& d = r.addDetail(kRow + 1);
        // The description wraps within 108 mm, so it may run under the left part of the count
        // heading but stops short of the counts at 110 mm.
        block(d, 0, 0.5, 108, row.value(layout.descriptionField).toString());
        cell(d, kCountX, 0.5, kCountWidth, countText(row.value(QStringLiteral("MNUM"))),
             TextAlign::Right);
        if (!layout.unit.isEmpty())
            cell(d, kUnitX, 0.5, 10, layout.unit);
        cell(d, kPercentX, 0.5, kPercentWidth, percentText(row.value(QStringLiteral("mpercent"))),
             TextAlign::Right);
        cell(d, kPercentSignX, 0.5, 8, kPercent);
    }
    // The total line below is still printed when there are no rows.
    if (table.rows.isEmpty())
        addNoRowsLine(r, noRowsLine());
    ReportBand& s = summaryBand(r, kRow + 3);
    cell(s, 0, 1.5, 108, kTotal);
    cell(s, kCountX, 1.5, kCountWidth, printedCount(total), TextAlign::Right);
    if (!layout.unit.isEmpty())
        cell(s, kUnitX, 1.5, 10, layout.unit);
    return r;
}

// The heading is taken by value because an extra header line with the overall count (numbers[0])
// is appended. The second-line columns sit under the centred group heading that spans 72 to 166
// mm.
Report ageBandsPrintout(const PapPrintCall& call, AnalysisPrintHeading h,
                        const SummaryTable& table) {
    h.extraLines << QStringLiteral("จำนวนที่ทำการตรวจ Pap smear ทั้งหมด ") +
                        printedCount(number(call, 0)) + QLatin1Char(' ') + kPeople;
    Report r =
        analysisReport(h, {column(QStringLiteral("กลุ่มเป้าหมายอายุ"), 0, 70),
                           column(QStringLiteral("จำนวนผู้มารับบริการ"), 72, 94, 0, TextAlign::Center),
                           column(QStringLiteral("ในพื้นที่"), 72, 30, 1, TextAlign::Right),
                           column(QStringLiteral("นอกพื้นที่"), 104, 30, 1, TextAlign::Right),
                           column(kTotal, 136, 30, 1, TextAlign::Right)});
    for (const SummaryRow& row : table.rows) {
        ReportBand& d = r.addDetail(kRow + 1);
        block(d, 0, 0.5, 70, row.value(db::pap_age::AGE_DESC).toString());
        cell(d, 72, 0.5, 30, countText(row.value(QStringLiteral("INGRP"))), TextAlign::Right);
        cell(d, 104, 0.5, 30, countText(row.value(QStringLiteral("OUTGRP"))), TextAlign::Right);
        cell(d, 136, 0.5, 30, countText(row.value(QStringLiteral("MNUM"))), TextAlign::Right);
        cell(d, 168, 0.5, 10, kPeople);
    }
    if (table.rows.isEmpty())
        addNoRowsLine(r, noRowsLine());
    // Three lines tall: the totals, the continuation of their label, and the wrapped note on the
    // third line.
    ReportBand& s = summaryBand(r, 3 * kRow + 4);
    cell(s, 0, 1.5, 72, QStringLiteral("รวมจำนวนที่ทำการตรวจ Pap smear "));
    // In-area, out-of-area and total come from numbers 2, 3 and 1 respectively, not from the rows.
    cell(s, 72, 1.5, 30, printedCount(number(call, 2)), TextAlign::Right);
    cell(s, 104, 1.5, 30, printedCount(number(call, 3)), TextAlign::Right);
    cell(s, 136, 1.5, 30, printedCount(number(call, 1)), TextAlign::Right);
    cell(s, 168, 1.5, 10, kPeople);
    cell(s, 0, 1.5 + kRow, 72, QStringLiteral("ตามกลุ่มเป้าหมายอายุ"));
    block(s, 0, 2.5 + 2 * kRow, 190,
          QStringLiteral("หมายเหตุ  ในกรณีมีผู้ตรวจ Pap smear อยู่นอกกลุ่มเป้าหมายอายุ  "
                         "รายงานจะไม่แสดงข้อมูลนั้น ๆ"));
    return r;
}

// Row percentages come from the query's mpercent. The total's share is worked here from numbers 0
// (population) and 1 (served): for example, 150 served of 600 gives 25.00.
Report ageBandsInAreaPrintout(const PapPrintCall& call, const AnalysisPrintHeading& h,
                              const SummaryTable& table) {
    Report r = analysisReport(
        h, {column(QStringLiteral("กลุ่มเป้าหมาย"), 0, 70), column(QStringLiteral("อายุ"), 0, 70, 1),
            column(QStringLiteral("จำนวนประชากร"), 72, 34, 0, TextAlign::Right),
            column(QStringLiteral("ในพื้นที่"), 72, 34, 1, TextAlign::Right),
            column(QStringLiteral("จำนวน"), 110, 34, 0, TextAlign::Right),
            column(QStringLiteral("ผู้รับบริการ"), 110, 34, 1, TextAlign::Right),
            column(QStringLiteral("ผลงาน"), 148, 32, 0, TextAlign::Right)});
    for (const SummaryRow& row : table.rows) {
        ReportBand& d = r.addDetail(kRow + 1);
        block(d, 0, 0.5, 70, row.value(db::pap_age::AGE_DESC).toString());
        cell(d, 72, 0.5, 34, countText(row.value(QStringLiteral("mpop"))), TextAlign::Right);
        cell(d, 110, 0.5, 34, countText(row.value(QStringLiteral("MNUM"))), TextAlign::Right);
        cell(d, 148, 0.5, 32, percentText(row.value(QStringLiteral("mpercent"))), TextAlign::Right);
        cell(d, 182, 0.5, 8, kPercent);
    }
    if (table.rows.isEmpty())
        addNoRowsLine(r, noRowsLine());
    const qint64 population = number(call, 0), served = number(call, 1);
    ReportBand& s = summaryBand(r, kRow + 3);
    cell(s, 0, 1.5, 70, kTotal);
    cell(s, 72, 1.5, 34, printedCount(population), TextAlign::Right);
    cell(s, 110, 1.5, 34, printedCount(served), TextAlign::Right);
    cell(s, 148, 1.5, 32, percentOf(served, population), TextAlign::Right);
    cell(s, 182, 1.5, 8, kPercent);
    return r;
}

// pap_list5 to pap_list8 get the heading of the staff role they count. Any other report name gets
// the generic personnel heading.
QString staffHeading(const QString& reportName) {
    if (reportName == QLatin1String("pap_list5"))
        return QStringLiteral("ผู้ป้ายเสมียร์");
    if (reportName == QLatin1String("pap_list6"))
        return QStringLiteral("Screener");
    if (reportName == QLatin1String("pap_list7"))
        return QStringLiteral("Cytologist");
    if (reportName == QLatin1String("pap_list8"))
        return QStringLiteral("Pathologist");
    return QStringLiteral("ชื่อบุคลากร");
}

// Only a name and a count per row, with no percentage. The total comes from numbers[0].
Report staffPrintout(const PapPrintCall& call, const AnalysisPrintHeading& h,
                     const SummaryTable& table) {
    Report r =
        analysisReport(h, {column(staffHeading(call.reportName), 0, kCountHeadingX - 2),
                           column(QStringLiteral("จำนวนผู้รับบริการ"), kCountHeadingX,
                                  kCountX + kCountWidth - kCountHeadingX, 0, TextAlign::Right)});
    for (const SummaryRow& row : table.rows) {
        ReportBand& d = r.addDetail(kRow + 1);
        block(d, 0, 0.5, 108, row.value(QStringLiteral("name")).toString());
        cell(d, kCountX, 0.5, kCountWidth, countText(row.value(QStringLiteral("MNUM"))),
             TextAlign::Right);
    }
    if (table.rows.isEmpty())
        addNoRowsLine(r, noRowsLine());
    ReportBand& s = summaryBand(r, kRow + 3);
    cell(s, 0, 1.5, 108, kTotal);
    cell(s, kCountX, 1.5, kCountWidth, printedCount(number(call, 0)), TextAlign::Right);
    return r;
}

// numbers 0 is the area's target and 1 the people served. Each month row reads CNT and percent
// from the query. The total's share is served over target, e.g. 300 of 1200 gives 25.00, and a
// target of 0 prints 0.00.
Report yearlyPrintout(const PapPrintCall& call, AnalysisPrintHeading h, const SummaryTable& table) {
    const qint64 target = number(call, 0), served = number(call, 1);
    h.extraLines << QStringLiteral("เป้าหมายในพื้นที่ทั้งหมด ") + printedCount(target) + QLatin1Char(' ') +
                        kPeople;
    Report r =
        analysisReport(h, {column(QStringLiteral("เดือน"), 0, 70),
                           column(QStringLiteral("จำนวนผู้มารับบริการ"), 72, 44, 0, TextAlign::Right),
                           column(QStringLiteral("ผลงาน"), 138, 40, 0, TextAlign::Right)});
    for (const SummaryRow& row : table.rows) {
        ReportBand& d = r.addDetail(kRow + 1);
        cell(d, 0, 0.5, 70, row.value(QStringLiteral("month_full")).toString());
        cell(d, 72, 0.5, 44, countText(row.value(QStringLiteral("CNT"))), TextAlign::Right);
        cell(d, 118, 0.5, 10, kPeople);
        cell(d, 138, 0.5, 40, percentText(row.value(QStringLiteral("percent"))), TextAlign::Right);
        cell(d, 180, 0.5, 8, kPercent);
    }
    if (table.rows.isEmpty())
        addNoRowsLine(r, noRowsLine());
    ReportBand& s = summaryBand(r, kRow + 3);
    cell(s, 0, 1.5, 70, QStringLiteral("รวม "));
    cell(s, 72, 1.5, 44, printedCount(served), TextAlign::Right);
    cell(s, 118, 1.5, 10, kPeople);
    cell(s, 138, 1.5, 40, percentOf(served, target), TextAlign::Right);
    cell(s, 180, 1.5, 8, kPercent);
    return r;
}

// The lists.

// A column of a list: its heading, where it prints (the line of the row, the left edge and the
// width) and the text of a row in it; a heading with no value heads the line below another.
struct ListColumn {
    using Value = std::function<QString(const SearchRow&)>;
    // Picks how listPrintout draws a column's text.
    enum class Kind {
        Wrapped,   // breaks into lines and makes its row taller
        RecordNo,  // smaller type, breaks only where it has a blank
        IdNo,      // smaller type on one line
        Date,      // one line
        Centred,   // one line, centred
    };
    QString title;
    // The line of the row (0-based) on which the column's heading and text print. The text's top
    // is 0.5 + line * kRow mm.
    int line;
    double x, width;
    // An empty function makes a heading-only column. Such a column prints nothing in the rows and
    // does not count toward the row's height.
    Value value;
    Kind kind = Kind::Wrapped;
    int lines = 1;  // the lines of the row it takes before it grows
};

// The national ID of a row of `column`'s table.
ListColumn::Value idNo(const db::Column& column) {
    // The column's name is copied into the lambda, so the value function does not depend on the
    // db::Column object staying alive.
    return [field = column.text()](const SearchRow& row) { return printedIdNo(row.text(field)); };
}

// Goes through numberText, so a missing age prints blank and a whole age prints without decimals.
ListColumn::Value age() {
    return [](const SearchRow& row) { return numberText(row.value(db::pap_tran::AGE)); };
}

// A list of `columns` whose rows are made as the layout reaches them; each row is framed by
// rules when `framed`, ruled below when `ruledBelow`.
Report listPrintout(const AnalysisPrintHeading& h, const QVector<ListColumn>& columns,
                    SearchResult& rows, PageOrientation orientation = PageOrientation::Portrait,
                    bool framed = false, bool ruledBelow = false) {
    QVector<PrintColumn> headings;
    int lines = 1;
    for (const ListColumn& c : columns) {
        headings << column(
            c.title, c.x, c.width, c.line,
            c.kind == ListColumn::Kind::Centred ? TextAlign::Center : TextAlign::Left);
        if (c.value)
            lines = std::max(lines, c.line + c.lines);
    }
    Report r = analysisReport(h, headings, orientation);
    // An empty result prints only the no-rows line and installs no row callback, so the summary
    // the caller adds follows the header directly.
    if (rows.row(0).isNull()) {
        addNoRowsLine(r, noRowsLine());
        return r;
    }
    // The callback gives the band of row i and returns false when that row is null, which ends the
    // details. `rows` is captured by reference, while columns and the flags are copied, so the
    // caller's local column vector may go away.
    r.moreDetails = [&rows, columns, lines, framed, ruledBelow](qsizetype i, ReportBand& band) {
        const SearchRow& row = rows.row(i);
        if (row.isNull())
            return false;
        // Every row gets the same fixed height worked out above, whatever the lengths of its
        // texts.
        band.height = lines * kRow + 1;
        band.ruleAbove = framed;
        band.ruleBelow = framed || ruledBelow;
        for (const ListColumn& c : columns) {
            if (!c.value)
                continue;
            const double y = 0.5 + c.line * kRow;
            const QString text = c.value(row);
            switch (c.kind) {
                case ListColumn::Kind::Wrapped:
                    // Only this kind uses the column's own line count, so the two-line result
                    // block of the request list has room for its second line.
                    block(band, c.x, y, c.width, text, c.lines * kRow);
                    break;
                case ListColumn::Kind::RecordNo:
                    // Record numbers wrap in the smaller type but keep a one-line height.
                    block(band, c.x, y, c.width, text, kRow, numberFont());
                    break;
                case ListColumn::Kind::IdNo:
                    band.text(c.x, y, c.width, kRow, text, numberFont());
                    break;
                case ListColumn::Kind::Date:
                    cell(band, c.x, y, c.width, text);
                    break;
                case ListColumn::Kind::Centred:
                    cell(band, c.x, y, c.width, text, TextAlign::Center);
                    break;
            }
        }
        return true;
    };
    return r;
}

// The summary of a list: "รวม" and the count of people.
void totalPeople(Report& r, qint64 total) {
    // The list layouts' summary: the total label, the count from the call right-aligned at 30–60
    // mm, and the people unit.
    ReportBand& s = summaryBand(r, kRow + 3);
    cell(s, 0, 1.5, 30, kTotal);
    cell(s, 30, 1.5, 30, printedCount(total), TextAlign::Right);
    cell(s, 62, 1.5, 10, kPeople);
}

// The result column of the request list: the adequacy and the category of a result, or the
// line that says there is none yet, whatever the row's other result fields hold.
QString resultBlock(const SearchRow& row) {
    // An empty pap_lab.TRAN_NO means no laboratory record joined the request, so the placeholder
    // line is shown even if other result fields hold text. Otherwise the adequacy comes first and
    // the category, when present, goes on a second line.
    if (row.text(db::pap_lab::TRAN_NO).isEmpty())
        return QStringLiteral("ยังไม่มีการบันทึกข้อมูล");
    QString text = row.text(QStringLiteral("adeq_result"));
    const QString result = row.text(QStringLiteral("result"));
    if (!result.isEmpty())
        text += QLatin1Char('\n') + result;
    return text;
}

using Kind = ListColumn::Kind;

// Landscape because the result column ends at 174 + 103 = 277 mm. The second-line category column
// has no value: its heading only labels the category that resultBlock prints under the adequacy.
// The summary prints numbers 0 to 2 against the three labels in order.
Report requestListPrintout(const PapPrintCall& call, const AnalysisPrintHeading& h,
                           SearchResult& rows) {
    const QVector<ListColumn> columns = {
        {QStringLiteral("Ref.Pap.No"), 0, 0, 41, printedField(QStringLiteral("full_pap")),
         Kind::RecordNo},
        {QStringLiteral("ชื่อ-นามสกุล"), 0, 42, 50, printedField(QStringLiteral("full_name"))},
        {QStringLiteral("อายุ"), 0, 93, 11, age(), Kind::Centred},
        {QStringLiteral("เหตุผลการมารับบริการ"), 0, 105, 42, printedField(QStringLiteral("reason"))},
        {QStringLiteral("วันที่ป้าย"), 0, 148, 25, printedDate(db::pap_tran::OBTAIN_DATE), Kind::Date},
        {QStringLiteral("Specimen Adequacy"), 0, 174, 103, resultBlock, Kind::Wrapped, 2},
        {QStringLiteral("เลขประจำตัวประชาชน"), 1, 0, 41, idNo(db::pap_tran::ID_NO), Kind::IdNo},
        {QStringLiteral("ที่อยู่"), 1, 42, 105, printedField(QStringLiteral("full_addr"))},
        {QStringLiteral("Pap.No"), 1, 148, 25, printedField(db::pap_tran::PAP_NO)},
        {QStringLiteral("General Categorizations"), 1, 174, 103, {}},
    };
    Report r = listPrintout(h, columns, rows, PageOrientation::Landscape);
    ReportBand& s = summaryBand(r, 3 * kRow + 3);
    const QString labels[] = {kTotal, QStringLiteral("บันทึกผลแล้ว"), QStringLiteral("รอบันทึกผล")};
    for (int i = 0; i < 3; ++i) {
        cell(s, 0, 1.5 + i * kRow, 38, labels[i]);
        cell(s, 40, 1.5 + i * kRow, 30, printedCount(number(call, i)), TextAlign::Right);
        cell(s, 72, 1.5 + i * kRow, 10, kPeople);
    }
    return r;
}

// The first line of both drill-down lists: the request and the woman.
QVector<ListColumn> drillDownColumns() {
    return {
        {QStringLiteral("Ref.Pap.No"), 0, 0, 30, printedField(QStringLiteral("full_pap")),
         Kind::RecordNo},
        {QStringLiteral("Pap.No"), 0, 31, 15, printedField(db::pap_tran::PAP_NO)},
        {QStringLiteral("เลขประจำตัวประชาชน"), 0, 47, 42, idNo(db::pap_tran::ID_NO), Kind::IdNo},
        {QStringLiteral("ชื่อ-นามสกุล"), 0, 90, 45, printedField(QStringLiteral("full_name"))},
        {QStringLiteral("อายุ"), 0, 136, 10, age(), Kind::Centred},
        {QStringLiteral("หน่วยป้ายเสมียร์"), 0, 147, 43, printedField(db::pap_tran::HOSPITAL_NAME)},
    };
}

// Two-line rows: the shared first line, then address, smear date and smear taker. `framed` rules
// each row above and below.
Report drillDownRequestsPrintout(const PapPrintCall& call, const AnalysisPrintHeading& h,
                                 SearchResult& rows) {
    QVector<ListColumn> columns = drillDownColumns();
    columns << ListColumn{QStringLiteral("ที่อยู่"), 1, 0, 100,
                          printedField(QStringLiteral("full_addr"))}
            << ListColumn{QStringLiteral("วันที่ป้ายเสมียร์"),          1,         101, 34,
                          printedDate(db::pap_tran::OBTAIN_DATE), Kind::Date}
            << ListColumn{QStringLiteral("ผู้ป้ายเสมียร์"), 1, 136, 54,
                          printedField(db::pap_tran::PERFORM_NAME)};
    Report r = listPrintout(h, columns, rows, PageOrientation::Portrait, true);
    totalPeople(r, number(call, 0));
    return r;
}

// Three-line rows: the shared first line, then the laboratory line, then the result line. Rows are
// ruled below only.
Report drillDownResultsPrintout(const PapPrintCall& call, const AnalysisPrintHeading& h,
                                SearchResult& rows) {
    QVector<ListColumn> columns = drillDownColumns();
    columns << ListColumn{QStringLiteral("Cyto No"), 1, 0, 30, printedField(db::pap_lab::CYTO_NO)}
            << ListColumn{QStringLiteral("วันที่ป้ายเสมียร์"),          1,         32, 33,
                          printedDate(db::pap_tran::OBTAIN_DATE), Kind::Date}
            << ListColumn{QStringLiteral("วันที่ออกผล"),
                          1,
                          66,
                          26,
                          printedDate(db::pap_lab::REPORT_DATE),
                          Kind::Date}
            << ListColumn{QStringLiteral("หน่วยอ่านผลเซลล์วิทยา"), 1, 93, 97,
                          printedField(db::pap_lab::HOSPITAL_LAB_NAME)}
            << ListColumn{QStringLiteral("Ref.Cyto.No"),
                          2,
                          0,
                          30,
                          printedField(db::pap_lab::TRAN_NO),
                          Kind::RecordNo}
            << ListColumn{QStringLiteral("Specimen Adequacy"), 2, 32, 78,
                          printedField(QStringLiteral("adeq_result"))}
            << ListColumn{QStringLiteral("General Categorization"), 2, 111, 79,
                          printedField(QStringLiteral("result"))};
    Report r = listPrintout(h, columns, rows, PageOrientation::Portrait, false, true);
    totalPeople(r, number(call, 0));
    return r;
}

// One-line rows read from refer_tran's columns. The total comes from numbers[0].
Report referralsPrintout(const PapPrintCall& call, const AnalysisPrintHeading& h,
                         SearchResult& rows) {
    Report r = listPrintout(
        h,
        {{QStringLiteral("ชื่อ-นามสกุล"), 0, 0, 38, printedField(QStringLiteral("full_name"))},
         {QStringLiteral("เลขประจำตัวประชาชน"), 0, 39, 42, idNo(db::refer_tran::ID_NO), Kind::IdNo},
         {QStringLiteral("ส่งต่อไปที่"), 0, 82, 40, printedField(db::refer_tran::REFER_TO_HOS_NAME)},
         {QStringLiteral("วันที่ส่งต่อ"), 0, 123, 24, printedDate(db::refer_tran::TR_DATE), Kind::Date},
         {QStringLiteral("เหตุผลในการส่งต่อ"), 0, 148, 42, printedField(db::refer_tran::REASON_NAME)}},
        rows);
    totalPeople(r, number(call, 0));
    return r;
}

Report followUpPrintout(const PapPrintCall& call, const AnalysisPrintHeading& h,
                        SearchResult& rows) {
    Report r = listPrintout(
        h,
        {{QStringLiteral("ชื่อ-นามสกุล"), 0, 0, 32, printedField(QStringLiteral("full_name"))},
         {QStringLiteral("เลขประจำตัวประชาชน"), 0, 33, 42, idNo(db::pap_activity::ID_NO),
          Kind::IdNo},
         {QStringLiteral("วันที่"), 0, 76, 25, printedDate(db::pap_activity::TR_DATE), Kind::Date},
         {QStringLiteral("รับการรักษา"), 1, 76, 25, {}},
         {QStringLiteral("สถานที่รักษา"), 0, 102, 29, printedField(QStringLiteral("place"))},
         {QStringLiteral("วิธีการรักษา"), 0, 132, 29, printedField(QStringLiteral("treat"))},
         {QStringLiteral("ผลการรักษา"), 0, 162, 28, printedField(QStringLiteral("sum_note"))}},
        rows);
    totalPeople(r, number(call, 0));
    return r;
}

}  // namespace

// Shared by every layout in place of detail rows when there are none.
QString noRowsLine() {
    return QStringLiteral("ไม่มีข้อมูลตามเงื่อนไขที่เลือก");
}

// The counted layouts take their total from numbers[0]. Every layout except the reasons prints the
// people unit after its counts. Any other layout value gets the header alone. The chart is placed
// after any layout, including the header-only one.
Report papSummaryPrintout(const PapPrintCall& call, const AnalysisPrintHeading& heading,
                          const SummaryTable& table, const ChartData& chart) {
    const AnalysisPrintHeading h = headingOf(call, heading);
    const PapLayout layout = call.layout;
    const QString people = kPeople;
    Report r;
    if (layout == PapLayout::AgeBands)
        r = ageBandsPrintout(call, h, table);
    else if (layout == PapLayout::AgeBandsInArea)
        r = ageBandsInAreaPrintout(call, h, table);
    else if (layout == PapLayout::Reasons)
        r = countedPrintout(h,
                            {QStringLiteral("เหตุผลในการมารับบริการ"), QStringLiteral("reason_full"),
                             QStringLiteral("จำนวนผู้รับบริการ"), QString()},
                            table, number(call, 0));
    else if (layout == PapLayout::Staff)
        r = staffPrintout(call, h, table);
    else if (layout == PapLayout::Adequacy)
        r = countedPrintout(h,
                            {QStringLiteral("Specimen Adequacy"), QStringLiteral("adeq_full"),
                             QStringLiteral("จำนวน"), people},
                            table, number(call, 0));
    else if (layout == PapLayout::AdequacyBreakdown)
        r = countedPrintout(h,
                            {QStringLiteral("Detail of Specimen Adequacy"), QStringLiteral("des"),
                             QStringLiteral("จำนวน"), people},
                            table, number(call, 0));
    else if (layout == PapLayout::Categories)
        r = countedPrintout(h,
                            {QStringLiteral("General Categorizations"), QStringLiteral("DES"),
                             QStringLiteral("จำนวน"), people},
                            table, number(call, 0));
    else if (layout == PapLayout::CategoryBreakdown)
        r = countedPrintout(h,
                            {QStringLiteral("Detail of General Categorizations"),
                             QStringLiteral("DES"), QStringLiteral("จำนวน"), people},
                            table, number(call, 0));
    else if (layout == PapLayout::Yearly)
        r = yearlyPrintout(call, h, table);
    else
        r = analysisReport(h, {});
    placeChart(r, chart);
    return r;
}

// List layouts get no chart. An unknown layout gets only the header, without the no-rows line.
Report papListPrintout(const PapPrintCall& call, const AnalysisPrintHeading& heading,
                       SearchResult& rows) {
    const AnalysisPrintHeading h = headingOf(call, heading);
    const PapLayout layout = call.layout;
    if (layout == PapLayout::RequestList)
        return requestListPrintout(call, h, rows);
    if (layout == PapLayout::RowRequests)
        return drillDownRequestsPrintout(call, h, rows);
    if (layout == PapLayout::RowResults)
        return drillDownResultsPrintout(call, h, rows);
    if (layout == PapLayout::Referrals)
        return referralsPrintout(call, h, rows);
    if (layout == PapLayout::FollowUps)
        return followUpPrintout(call, h, rows);
    return analysisReport(h, {});
}

}  // namespace velmora
