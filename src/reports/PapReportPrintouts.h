// The printed layouts of the Pap smear analyses: every summary, breakdown and request list as a
// banded report under the page header that all printed analyses share.
#pragma once

#include "AnalysisPrintout.h"
#include "PapAnalysis.h"
#include "PapAnalysisFormLogic.h"

#include "core/Report.h"
#include "core/SearchResult.h"

namespace velmora {

// The line printed instead of the rows of a printout that has none.
QString noRowsLine();

// A summary or a breakdown: qrpap2, qrpap22, qrpap4, qrpap5 (its staff heading by the call's
// report name), qrpap9, qrpap91, qrpap10, qrpap101, qrpap14. The chart, when there is one,
// prints under the summary band. The call's group line and the layout's own header lines join
// `heading`; an unknown layout prints the header alone.
Report papSummaryPrintout(const PapPrintCall& call, const AnalysisPrintHeading& heading,
                          const SummaryTable& table, const ChartData& chart = {});

// A list of rows: qrpap1 (the request list, landscape), qrpap2d (a drill-down's requests),
// qrpap2d-result (a drill-down's requests with their results), qrpaprefer (referrals), qrpapfu
// (follow-up). The bands of the rows are made as the layout reaches them, reading `rows` as it
// goes, so the first page of a long list comes without reading the others: `rows` must stay
// open while the report is laid out.
Report papListPrintout(const PapPrintCall& call, const AnalysisPrintHeading& heading,
                       SearchResult& rows);

}  // namespace velmora
