// The printed laboratory quality report: the table of one level with its total, the reference
// ranges under it, the marked figures in bold, the notes and the chart; and the results behind
// one row of it, laid out as the pages are reached.
#pragma once

#include "AnalysisPrintout.h"
#include "LabQualityFormLogic.h"

#include "platform/Report.h"

namespace velmora {

class SearchResult;

class LabQualityPrintout {
public:
    // A4 landscape: `titles` over the columns, `rows`, the total line in bold, the reference
    // line, the legend of the mark and the notes, then `chart` when it has bars.
    static Report table(const AnalysisPrintHeading& heading, const QStringList& titles,
                        const QVector<QVector<QualityCell>>& rows,
                        const QVector<QualityCell>& total, const QVector<QualityCell>& reference,
                        const ChartData& chart);

    // The HPV DNA table of the laboratories after the table of `r`: its title, its column
    // titles, `rows`, the total in bold, the reference line and its notes.
    static void addHpvTable(Report& r, const QStringList& titles,
                            const QVector<QVector<QualityCell>>& rows,
                            const QVector<QualityCell>& total,
                            const QVector<QualityCell>& reference);

    // The results (LabQualityFormLogic::resultColumns) of `rows`, read as the pages are laid
    // out: `rows` must outlive the report. The summary counts them.
    static Report results(const AnalysisPrintHeading& heading, SearchResult& rows);

    static QString noRowsText() { return QStringLiteral("ไม่มีข้อมูลตามเงื่อนไขที่เลือก"); }
};

}  // namespace velmora
