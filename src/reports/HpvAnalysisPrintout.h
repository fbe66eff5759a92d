// The printed HPV DNA analyses: a list of tests (the list, or the tests of one row of a summary)
// and a count table with its total and its chart, each under the page header every printed
// analysis shares. A report without rows prints its header, a line saying so and the total 0.
#pragma once

#include "AnalysisPrintout.h"
#include "PapAnalysis.h"

#include "platform/Report.h"

namespace velmora {

class SearchResult;

class HpvAnalysisPrintout {
public:
    // Every row of `rows` (the test fields and their texts), A4 landscape; positive results in
    // bold. The rows are read as the layout reaches them: `rows` must stay open while the report
    // is laid out.
    static Report tests(const AnalysisPrintHeading& heading, SearchResult& rows);

    // The rows of a count table: the value, "จำนวน" and "ร้อยละ"; the summary "รวม" with `total`
    // "ราย", and the chart under it.
    static Report counts(const AnalysisPrintHeading& heading, const QString& valueTitle,
                         const SummaryTable& table, qint64 total, const ChartData& chart);

    static QString noRowsText() { return QStringLiteral("ไม่มีข้อมูลตามเงื่อนไขที่เลือก"); }
};

}  // namespace velmora
