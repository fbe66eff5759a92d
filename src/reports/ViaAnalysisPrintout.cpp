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
    return countTableReport(heading, valueTitle, table, total, percent, chart, noRowsText(),
                            QStringLiteral("คน"));
}

}  // namespace velmora
