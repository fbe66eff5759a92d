/*
 * Lays out the printed HPV analyses. tests() prints the test rows in the fixed A4-landscape
 * columns below, stresses positive results, and appends a total in ราย. counts() passes the count
 * table, its total and its chart to the shared count-table layout with the same no-rows text and
 * unit.
 */
#include "HpvAnalysisPrintout.h"

#include "HpvAnalysis.h"

#include "platform/SearchResult.h"
#include "records/Schema.h"

namespace velmora {

namespace {

namespace hpvt = db::hpv_tran;

// The test columns on A4 landscape (277 mm inside the margins). The names, the units and the
// next step may need a second line.
QVector<ListPrintColumn> listColumns() {
    // Each pair of numbers is a left edge and a width in mm. The edges chain, for example 0+22=22
    // and 22+30=52, with a 2 mm gap after Age (97+9=106, next at 108); the last column ends at
    // 242+35=277, the full inner width.
    return {
        {QStringLiteral("วันที่เก็บ"), 0, 22, printedDate(hpvt::COLLECT_DATE)},
        {QStringLiteral("เลขที่การตรวจ"), 22, 30, printedField(hpvt::TR_NO)},
        {QStringLiteral("ชื่อ-นามสกุล"), 52, 45, printedField(hpvfield::kFullName), true},
        {QStringLiteral("อายุ"), 97, 9, printedWholeNumber(hpvt::AGE), false, TextAlign::Right},
        {QStringLiteral("หน่วยบริการ"), 108, 35, printedField(hpvfield::kUnitName), true},
        {QStringLiteral("วิธีเก็บ"), 143, 12,
         [](const SearchRow& row) {
             // Only code S prints as self-collected; any other code, empty included, prints as
             // taken by staff.
             return row.text(hpvt::COLLECT_METHOD) == QLatin1String("S") ? QStringLiteral("เอง")
                                                                         : QStringLiteral("จนท.");
         }},
        {QStringLiteral("ห้องปฏิบัติการ"), 155, 30, printedField(hpvfield::kLabName), true},
        {QStringLiteral("วันที่รายงาน"), 185, 22, printedDate(hpvt::REPORT_DATE)},
        {QStringLiteral("ผลการตรวจ"), 207, 35, printedField(hpvfield::kResultName), true},
        {QStringLiteral("ขั้นตอนต่อไป"), 242, 35, printedField(hpvfield::kStepName), true},
    };
}

}  // namespace

Report HpvAnalysisPrintout::tests(const AnalysisPrintHeading& heading, SearchResult& rows) {
    ListPrintStyle style;
    style.stressed = [](const SearchRow& row) { return HpvAnalysis::isPositive(row); };
    Report r = listReport(heading, listColumns(), rows, noRowsText(), style);
    // A null first row counts as no rows, so an empty result totals 0.
    addListTotal(r, rows.row(0).isNull() ? 0 : rows.count(), QStringLiteral("ราย"));
    return r;
}

Report HpvAnalysisPrintout::counts(const AnalysisPrintHeading& heading, const QString& valueTitle,
                                   const SummaryTable& table, qint64 total,
                                   const ChartData& chart) {
    return countTableReport(heading, valueTitle, table, total, true, chart, noRowsText(),
                            QStringLiteral("ราย"));
}

}  // namespace velmora
