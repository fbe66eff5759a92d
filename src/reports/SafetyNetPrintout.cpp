#include "SafetyNetPrintout.h"

#include "records/Schema.h"

namespace velmora {

namespace {

// The columns on A4 landscape (277 mm inside the margins); the name, the address, the result
// and the laboratory may take more lines.
QVector<ListPrintColumn> listColumns() {
    return {
        {QStringLiteral("ชื่อ-นามสกุล"), 0, 40, printedField(QStringLiteral("full_name")), true},
        {QStringLiteral("เลขประจำตัวประชาชน"), 40, 33, printedField(QStringLiteral("id_text"))},
        {QStringLiteral("อายุ"), 73, 9, printedWholeNumber(db::pap_tran::AGE), false,
         TextAlign::Right},
        {QStringLiteral("ที่อยู่"), 84, 55, printedField(QStringLiteral("full_addr")), true},
        {QStringLiteral("โทรศัพท์"), 139, 20, printedField(db::pap_tran::TEL_NO), true},
        {QStringLiteral("ผลการตรวจ"), 159, 42, printedField(QStringLiteral("result_text")), true},
        {QStringLiteral("วันที่รายงานผล"), 201, 26, printedDate(db::pap_lab::REPORT_DATE)},
        {QStringLiteral("ห้องปฏิบัติการ"), 227, 36, printedField(QStringLiteral("lab_name")), true},
        {QStringLiteral("รอ (วัน)"), 263, 14, printedWholeNumber(QStringLiteral("days_waiting")),
         false, TextAlign::Right},
    };
}

}  // namespace

Report SafetyNetPrintout::women(const AnalysisPrintHeading& heading, SearchResult& rows,
                                qint64 total, const ChartData& chart) {
    Report r = listReport(heading, listColumns(), rows, noRowsText(), ListPrintStyle{});
    addListTotal(r, total, QStringLiteral("คน"));
    ReportBand& s = r.summary;
    if (!chart.isEmpty()) {
        const double chartWidth = 160, chartHeight = 85;
        s.chart((r.page.printableWidth() - chartWidth) / 2, 10, chartWidth, chartHeight, chart);
        s.height = chartHeight + 14;
    }
    return r;
}

}  // namespace velmora
