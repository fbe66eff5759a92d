// The printed layouts of the Pap smear analyses: every summary, breakdown and request list as a
// banded report under the page header that all printed analyses share.
#pragma once

#include "AnalysisPrintout.h"
#include "PapAnalysis.h"
#include "PapAnalysisFormLogic.h"

#include "platform/Report.h"
#include "platform/SearchResult.h"

namespace velmora {

// The line printed instead of the rows of a printout that has none.
QString noRowsLine();

// A summary or a breakdown: every layout of PapLayout from AgeBands to Yearly (Staff takes its
// heading from the call's report name). The chart, when there is one,
// prints under the summary band. The call's group line and the layout's own header lines join
// `heading`; an unknown layout prints the header alone.
Report papSummaryPrintout(const PapPrintCall& call, const AnalysisPrintHeading& heading,
                          const SummaryTable& table, const ChartData& chart = {});

// A list of rows: RequestList (landscape), RowRequests, RowResults, Referrals and FollowUps.
// The bands of the rows are made as the layout reaches them, reading `rows` as it
// goes, so the first page of a long list comes without reading the others: `rows` must stay
// open while the report is laid out.
Report papListPrintout(const PapPrintCall& call, const AnalysisPrintHeading& heading,
                       SearchResult& rows);

}  // namespace velmora
