// The printed safety-net list, a visiting and calling list: every woman listed with her address,
// telephone, result and days waited, A4 landscape under the page header every printed analysis
// shares, the number of women and the chart of the months waited at its end.
#pragma once

#include "AnalysisPrintout.h"

#include "platform/Report.h"

namespace velmora {

class SearchResult;

class SafetyNetPrintout {
public:
    // `rows` read with SafetyNetList's fields, `total` of them; an empty list prints
    // noRowsText(). The rows become bands only as the layout reaches them: `rows` must outlive
    // the report's layout.
    static Report women(const AnalysisPrintHeading& heading, SearchResult& rows, qint64 total,
                        const ChartData& chart);

    static QString noRowsText() { return QStringLiteral("ไม่มีผู้ที่ยังไม่ได้ติดตามตามเงื่อนไขที่เลือก"); }
};

}  // namespace velmora
