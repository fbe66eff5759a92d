/*
 * Builds the printed safety-net list on the shared list report. It sets fixed A4 landscape columns
 * in millimetres, puts the number of women under the list, and centres the months-waited chart in
 * the summary band. Cells come from SafetyNetList's computed fields and from the raw pap_tran and
 * pap_lab columns.
 */
#include "SafetyNetPrintout.h"

#include "records/Schema.h"

namespace velmora {

namespace {

// The columns on A4 landscape (277 mm inside the margins); the name, the address, the result,
// the step and the laboratory may take more lines.
QVector<ListPrintColumn> listColumns() {
    // The last column ends at 262 + 15 = 277, the full width, so widening one column means
    // shifting the columns after it.
    return {
        {QStringLiteral("ชื่อ-นามสกุล"), 0, 34, printedField(QStringLiteral("full_name")), true},
        {QStringLiteral("เลขประจำตัวประชาชน"), 34, 33, printedField(QStringLiteral("id_text"))},
        {QStringLiteral("อายุ"), 67, 9, printedWholeNumber(db::pap_tran::AGE), false,
         TextAlign::Right},
        {QStringLiteral("ที่อยู่"), 77, 40, printedField(QStringLiteral("full_addr")), true},
        {QStringLiteral("โทรศัพท์"), 117, 18, printedField(db::pap_tran::TEL_NO), true},
        {QStringLiteral("ผลการตรวจ"), 135, 35, printedField(QStringLiteral("result_text")), true},
        {QStringLiteral("ขั้นตอนที่ยังไม่ได้ทำ"), 170, 34, printedField(QStringLiteral("missing_step")),
         true},
        {QStringLiteral("วันที่รายงานผล"), 204, 26, printedDate(db::pap_lab::REPORT_DATE)},
        {QStringLiteral("ห้องปฏิบัติการ"), 230, 32, printedField(QStringLiteral("lab_name")), true},
        {QStringLiteral("เกิน (วัน)"), 262, 15, printedWholeNumber(QStringLiteral("days_overdue")),
         false, TextAlign::Right},
    };
}

}  // namespace

Report SafetyNetPrintout::women(const AnalysisPrintHeading& heading, SearchResult& rows,
                                qint64 total, const ChartData& chart) {
    Report r = listReport(heading, listColumns(), rows, noRowsText(), ListPrintStyle{});
    addListTotal(r, total, QStringLiteral("คน"));
    ReportBand& s = r.summary;
    // An empty chart, as when nobody is listed, adds nothing to the summary band.
    if (!chart.isEmpty()) {
        const double chartWidth = 160, chartHeight = 85;
        // The chart is centred across the printable width, 10 mm down, and the band grows to 85 +
        // 14 = 99 mm to hold it.
        s.chart((r.page.printableWidth() - chartWidth) / 2, 10, chartWidth, chartHeight, chart);
        s.height = chartHeight + 14;
    }
    return r;
}

}  // namespace velmora
