#include "ViaAnalysisPrintout.h"

#include "core/SearchResult.h"
#include "core/SqlQuery.h"
#include "core/ThaiCalendar.h"

namespace velmora {

namespace {

// The screening columns on A4 landscape (277 mm inside the margins). Only the names and the
// province may need a second line: a text that may wrap is measured, which a list of every
// screening does tens of thousands of times.
struct ListColumn {
    const char* title;
    const char* field;
    double x, width;
    bool wraps = false;
    TextAlign align = TextAlign::Left;
};

const ListColumn kListColumns[] = {
    {"วันที่รับบริการ", "TR_DATE", 0, 27},
    {"หมายเลขเอกสาร", "VIA_NO", 27, 25},
    {"ชื่อ-นามสกุล", "full_name", 52, 55, true},
    {"อายุ", "AGE", 107, 10, false, TextAlign::Right},
    {"ที่อยู่", "changwat", 119, 28, true},
    // Descriptions of the shipped VIA lists: short, each fits its column on one line.
    {"ผล VIA", "via", 147, 20},
    {"สถานะ", "via_status_name", 167, 20},
    {"สรุป", "via_sum_name", 187, 90},
};

constexpr double kRow = 6;

QString ageText(const QVariant& v) {
    return v.isNull() ? QString() : QString::number(qint64(v.toDouble()));
}

// The line that says there is nothing to list, as the first detail of an empty report.
void noRows(Report& r) {
    r.addDetail(kRow + 2).text(0, 1, r.page.printableWidth(), kRow,
                               ViaAnalysisPrintout::noRowsText(), analysisBodyFont(),
                               TextAlign::Center);
}

}  // namespace

Report ViaAnalysisPrintout::screenings(const AnalysisPrintHeading& heading, SearchResult& rows) {
    QVector<PrintColumn> columns;
    for (const ListColumn& c : kListColumns)
        columns << PrintColumn{QString::fromUtf8(c.title), c.x, c.width - 1, 0, c.align};
    Report r = analysisReport(heading, columns, PageOrientation::Landscape);
    const double width = r.page.printableWidth();
    const ReportFont body = analysisBodyFont();
    const ReportFont positive = analysisColumnFont();
    // The rows become bands as the layout reaches them: the first page of a long list comes
    // without reading the others. The total is counted by the database.
    const qint64 n = rows.row(0).isNull() ? 0 : rows.count();
    if (n == 0)
        noRows(r);
    else
        r.moreDetails = [&rows, body, positive](qsizetype i, ReportBand& d) {
            const SearchRow& row = rows.row(i);
            if (row.isNull())
                return false;
            const ReportFont& font =
                row.text(QStringLiteral("VIA_RESULT")) == QLatin1String("2") ? positive : body;
            d.height = kRow;
            for (const ListColumn& c : kListColumns) {
                const QString field = QString::fromLatin1(c.field);
                QString text;
                if (field == QLatin1String("TR_DATE"))
                    text = thaiDateShort(dateFromDb(row.value(field)));
                else if (field == QLatin1String("AGE"))
                    text = ageText(row.value(field));
                else
                    text = row.text(field);
                if (c.wraps)
                    d.wrappedText(c.x, 0, c.width - 1, kRow, text, font);
                else
                    d.text(c.x, 0, c.width - 1, kRow, text, font, c.align);
            }
            return true;
        };
    ReportBand& s = r.summary;
    s.ruleAbove = true;
    const ReportFont bold = analysisColumnFont();
    s.text(width - 100, 1, 40, kRow, QStringLiteral("รวม"), bold, TextAlign::Right);
    s.text(width - 58, 1, 30, kRow, printedCount(n), bold, TextAlign::Right);
    s.text(width - 26, 1, 26, kRow, QStringLiteral("คน"), bold);
    s.height = kRow + 2;
    return r;
}

Report ViaAnalysisPrintout::counts(const AnalysisPrintHeading& heading, const QString& valueTitle,
                                   const SummaryTable& table, qint64 total, bool percent,
                                   const ChartData& chart) {
    // A narrow table in the middle of the portrait page: the value, the count, the share; the
    // total closes the table on the page of its last row, the chart follows under it.
    const double left = 15, valueWidth = 100, countX = left + valueWidth, countWidth = 25;
    const double unitX = countX + countWidth + 2, percentX = unitX + 10, percentWidth = 25;
    QVector<PrintColumn> columns{
        {valueTitle, left, valueWidth, 0, TextAlign::Left},
        {QStringLiteral("จำนวน"), countX, countWidth, 0, TextAlign::Right}};
    if (percent)
        columns << PrintColumn{QStringLiteral("ร้อยละ"), percentX, percentWidth, 0,
                               TextAlign::Right};
    Report r = analysisReport(heading, columns);
    const double width = r.page.printableWidth();
    const ReportFont body = analysisBodyFont();
    for (const SummaryRow& row : table.rows) {
        ReportBand& d = r.addDetail(kRow);
        d.wrappedText(left, 0, valueWidth - 2, kRow, row.value(QStringLiteral("DES")).toString(),
                      body);
        d.text(countX, 0, countWidth, kRow,
               printedCount(row.value(QStringLiteral("MNUM")).toLongLong()), body,
               TextAlign::Right);
        if (percent) {
            const QVariant p = row.value(QStringLiteral("mpercent"));
            d.text(percentX, 0, percentWidth, kRow,
                   p.isNull() ? QString() : printedPercent(p.toDouble()), body, TextAlign::Right);
        }
    }
    if (table.rows.isEmpty())
        noRows(r);
    ReportBand& t = r.addDetail(kRow + 2);
    t.ruleAbove = true;
    const ReportFont bold = analysisColumnFont();
    t.text(left, 1, valueWidth - 2, kRow, QStringLiteral("รวม"), bold);
    t.text(countX, 1, countWidth, kRow, printedCount(total), bold, TextAlign::Right);
    t.text(unitX, 1, 10, kRow, QStringLiteral("คน"), bold);
    if (!chart.isEmpty()) {
        const double chartWidth = 160, chartHeight = 90;
        r.summary.chart((width - chartWidth) / 2, 4, chartWidth, chartHeight, chart);
        r.summary.height = chartHeight + 8;
    }
    return r;
}

}  // namespace velmora
