#include "ViaAnalysisPrintout.h"

#include "platform/SearchResult.h"
#include "records/Schema.h"

namespace velmora {

namespace {

// The screening columns on A4 landscape (277 mm inside the margins). Only the names and the
// province may need a second line.
QVector<ListPrintColumn> listColumns() {
    return {
        {QStringLiteral("วันที่รับบริการ"), 0, 27, printedDate(db::via_tran::TR_DATE)},
        {QStringLiteral("หมายเลขเอกสาร"), 27, 25, printedField(db::via_tran::VIA_NO)},
        {QStringLiteral("ชื่อ-นามสกุล"), 52, 55, printedField(QStringLiteral("full_name")), true},
        {QStringLiteral("อายุ"), 107, 10, printedWholeNumber(db::via_tran::AGE), false,
         TextAlign::Right},
        {QStringLiteral("ที่อยู่"), 119, 28, printedField(QStringLiteral("changwat")), true},
        // Descriptions of the shipped VIA lists: short, each fits its column on one line.
        {QStringLiteral("ผล VIA"), 147, 20, printedField(QStringLiteral("via"))},
        {QStringLiteral("สถานะ"), 167, 20, printedField(QStringLiteral("via_status_name"))},
        {QStringLiteral("สรุป"), 187, 90, printedField(QStringLiteral("via_sum_name"))},
    };
}

constexpr double kRow = 6;

}  // namespace

Report ViaAnalysisPrintout::screenings(const AnalysisPrintHeading& heading, SearchResult& rows) {
    // A positive VIA result prints in bold. The total is counted by the database.
    ListPrintStyle style;
    style.stressed = [](const SearchRow& row) {
        return row.text(db::via_tran::VIA_RESULT) == QLatin1String("2");
    };
    Report r = listReport(heading, listColumns(), rows, noRowsText(), style);
    addListTotal(r, rows.row(0).isNull() ? 0 : rows.count(), QStringLiteral("คน"));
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
        addNoRowsLine(r, noRowsText());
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
