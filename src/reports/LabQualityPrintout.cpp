/*
 * Lays out the printed laboratory quality report on a landscape page, with fixed column boundaries
 * in millimetres across the 277 mm printable width. `table` builds the whole report for one level:
 * two-line column headings, one detail band per row, then the total, the reference ranges, the
 * notes, and the chart in the summary. `addHpvTable` appends the HPV DNA table to a report already
 * built, with its own heading band. `results` builds a list report of the results behind one row.
 * `tableLine` draws every figure row of both tables, and it draws a marked cell in the bold font.
 */
#include "LabQualityPrintout.h"

#include "platform/SearchResult.h"
#include "records/Schema.h"

namespace velmora {

namespace {

// The height of a text line, in the same millimetre units as the column boundaries; detail bands
// add 1 or 2 to this for space above and below.
constexpr double kRow = 6;

// The table's columns on A4 landscape (277 mm inside the margins): the name, then the figures.
const double kTableX[] = {0, 50, 68, 100, 119, 138, 162, 180, 200, 222, 245, 277};

// The results of a row across the page, their titles those of the window's grid.
QVector<ListPrintColumn> resultColumns() {
    // `x` and `width` are in millimetres from the left margin; `wraps` lets long text run onto
    // further lines; `date` prints the field through `printedDate` instead of `columnText`.
    struct Place {
        QString field;
        double x, width;
        bool wraps = false;
        bool date = false;
        TextAlign align = TextAlign::Left;
    };
    // Each column starts where the one before ends, except for a 1 mm gap after `days`, and the
    // last ends at 277.
    static const Place places[] = {
        {db::pap_lab::CYTO_NO, 0, 16},
        {QStringLiteral("full_name"), 16, 42, true},
        {db::pap_lab::RECEIVE_DATE, 58, 22, false, true},
        {db::pap_lab::REPORT_DATE, 80, 22, false, true},
        {QStringLiteral("days"), 102, 10, false, false, TextAlign::Right},
        {QStringLiteral("adequacy_name"), 113, 26, true},
        {QStringLiteral("result"), 139, 55, true},
        {db::pap_lab::SCREENER_NAME, 194, 28, true},
        {db::pap_lab::CYTO_NAME, 222, 28, true},
        {db::pap_lab::PATHO_NAME, 250, 27, true},
    };
    // Titles are matched by field name, so the printed headings follow the window's grid. A field
    // missing from the grid prints with an empty title, and a duplicated field takes the last
    // match.
    const QVector<SearchColumn>& titles = LabQualityFormLogic::resultColumns();
    QVector<ListPrintColumn> columns;
    for (const Place& p : places) {
        const QString& field = p.field;
        QString title;
        for (const SearchColumn& s : titles)
            if (s.field == field)
                title = s.title;
        // The lambda captures `field` by value, so each column keeps its own copy after the loop
        // moves on.
        ListPrintColumn::Value value = p.date ? printedDate(field) : [field](const SearchRow& row) {
            return columnText(row.value(field), false);
        };
        columns << ListPrintColumn{title, p.x, p.width, value, p.wraps, p.align};
    }
    return columns;
}

// The HPV DNA table's columns: the laboratory, then its eight figures.
const double kHpvX[] = {0, 62, 88, 114, 140, 166, 192, 220, 248, 277};

// Draws one row between consecutive boundaries, so `N` boundaries give `N - 1` columns and any
// extra cells are dropped. Each width leaves a 1 mm gap: with `kTableX`, cell 2 runs from 68 and
// is 31 wide.
template <size_t N>
void tableLine(ReportBand& band, const QVector<QualityCell>& cells, const ReportFont& font,
               const ReportFont& marked, const double (&xs)[N]) {
    for (int c = 0; c < cells.size() && c + 1 < int(N); ++c) {
        const double x = xs[c], width = xs[c + 1] - x - 1;
        const ReportFont& f = cells[c].marked ? marked : font;
        // Only the name column wraps and aligns left; figures stay on one right-aligned line.
        if (c == 0)
            band.wrappedText(x, 0.5, width, kRow, cells[c].text, f);
        else
            band.text(x, 0.5, width, kRow, cells[c].text, f, TextAlign::Right);
    }
}

}  // namespace

Report LabQualityPrintout::table(const AnalysisPrintHeading& heading, const QStringList& titles,
                                 const QVector<QVector<QualityCell>>& rows,
                                 const QVector<QualityCell>& total,
                                 const QVector<QualityCell>& reference, const ChartData& chart) {
    // A heading split at its first blank becomes two `PrintColumn`s at the same x, on heading rows
    // 0 and 1. For example, a title "A B C" prints "A" above "B C". The name column is never
    // split.
    QVector<PrintColumn> columns;
    // A figure's title on two lines, broken at its first blank.
    for (int c = 0; c < titles.size() && c + 1 < int(std::size(kTableX)); ++c) {
        const double x = kTableX[c], w = kTableX[c + 1] - x - 1;
        const qsizetype blank = titles[c].indexOf(QLatin1Char(' '));
        if (c == 0 || blank < 0) {
            columns << PrintColumn{titles[c], x, w, 0, c == 0 ? TextAlign::Left : TextAlign::Right};
            continue;
        }
        columns << PrintColumn{titles[c].left(blank), x, w, 0, TextAlign::Right}
                << PrintColumn{titles[c].mid(blank + 1), x, w, 1, TextAlign::Right};
    }
    Report r = analysisReport(heading, columns, PageOrientation::Landscape);
    const double width = r.page.printableWidth();
    const ReportFont body = analysisBodyFont();
    const ReportFont bold = analysisColumnFont();
    // Marked cells in a row print in the column font, which is the bold face used for headings.
    for (const QVector<QualityCell>& row : rows)
        tableLine(r.addDetail(kRow + 1), row, body, bold, kTableX);
    if (rows.isEmpty())
        addNoRowsLine(r, noRowsText(), body);
    // The total band is 2 mm taller than a row, has a rule above it, and is bold throughout.
    ReportBand& t = r.addDetail(kRow + 2);
    t.ruleAbove = true;
    tableLine(t, total, bold, bold, kTableX);

    // The ranges under the figures they belong to, in smaller type.
    ReportBand& ref = r.addDetail(kRow + 2);
    ref.ruleAbove = true;
    const ReportFont small = ReportFont::of(10);
    // In the reference line, the first cell is a bold label. Each other cell is wrapped and
    // right-aligned in 10-point type, and empty cells are skipped so nothing is drawn under a
    // figure without a range.
    for (int c = 0; c < reference.size() && c + 1 < int(std::size(kTableX)); ++c) {
        const double x = kTableX[c], w = kTableX[c + 1] - x - 1;
        if (c == 0)
            ref.wrappedText(x, 0.5, w, kRow, reference[c].text, bold);
        else if (!reference[c].text.isEmpty())
            ref.wrappedText(x, 0.5, w, kRow, reference[c].text, small).align = TextAlign::Right;
    }
    // Twice the line height holds the mark's legend at y = 1 and the notes one line below it.
    ReportBand& notes = r.addDetail(2 * kRow);
    notes.wrappedText(0, 1, width, kRow, LabQualityFormLogic::markLegend(), small);
    notes.wrappedText(0, 1 + kRow, width, kRow, LabQualityFormLogic::notes(), small);

    if (!chart.isEmpty()) {
        const double chartWidth = 170, chartHeight = 68;
        // The chart is centred: with the 277 mm printable width it starts at (277 − 170) / 2 =
        // 53.5. The summary gets 4 mm above and below the chart.
        r.summary.chart((width - chartWidth) / 2, 4, chartWidth, chartHeight, chart);
        r.summary.height = chartHeight + 8;
    }
    return r;
}

// Works on the bands already in `r`. The page's column headings belong to the main table, so this
// table prints its own headings as a detail band.
void LabQualityPrintout::addHpvTable(Report& r, const QStringList& titles,
                                     const QVector<QVector<QualityCell>>& rows,
                                     const QVector<QualityCell>& total,
                                     const QVector<QualityCell>& reference) {
    const double width = r.page.printableWidth();
    const ReportFont body = analysisBodyFont();
    const ReportFont bold = analysisColumnFont();
    const ReportFont small = ReportFont::of(10);
    r.addDetail(kRow + 4).text(0, 4, width, kRow, LabQualityFormLogic::hpvTitle(), bold);
    // The titles as the page's column headings are printed: a figure's on two lines.
    ReportBand& head = r.addDetail(2 * kRow + 1);
    head.ruleBelow = true;
    for (int c = 0; c < titles.size() && c + 1 < int(std::size(kHpvX)); ++c) {
        const double x = kHpvX[c], w = kHpvX[c + 1] - x - 1;
        const qsizetype blank = titles[c].indexOf(QLatin1Char(' '));
        if (c == 0 || blank < 0) {
            head.text(x, 0.5, w, kRow, titles[c], bold,
                      c == 0 ? TextAlign::Left : TextAlign::Right);
            continue;
        }
        head.text(x, 0.5, w, kRow, titles[c].left(blank), bold, TextAlign::Right);
        head.text(x, 0.5 + kRow, w, kRow, titles[c].mid(blank + 1), bold, TextAlign::Right);
    }
    for (const QVector<QualityCell>& row : rows)
        tableLine(r.addDetail(kRow + 1), row, body, bold, kHpvX);
    if (rows.isEmpty())
        addNoRowsLine(r, noRowsText(), body);
    ReportBand& t = r.addDetail(kRow + 2);
    t.ruleAbove = true;
    tableLine(t, total, bold, bold, kHpvX);
    ReportBand& ref = r.addDetail(kRow + 2);
    ref.ruleAbove = true;
    for (int c = 0; c < reference.size() && c + 1 < int(std::size(kHpvX)); ++c) {
        const double x = kHpvX[c], w = kHpvX[c + 1] - x - 1;
        if (c == 0)
            ref.wrappedText(x, 0.5, w, kRow, reference[c].text, bold);
        else if (!reference[c].text.isEmpty())
            ref.wrappedText(x, 0.5, w, kRow, reference[c].text, small).align = TextAlign::Right;
    }
    r.addDetail(kRow + 2).wrappedText(0, 1, width, kRow, LabQualityFormLogic::hpvNotes(), small);
}

// `listReport` reads `rows` while laying out the pages, which is why the caller keeps them alive.
// The rows are 5 mm high (`kRow` − 1) in 10-point type, and `addListTotal` prints the row count.
Report LabQualityPrintout::results(const AnalysisPrintHeading& heading, SearchResult& rows) {
    // Ten columns across the page: the smaller type keeps most rows on one or two lines.
    ListPrintStyle style;
    style.body = ReportFont::of(10);
    style.rowHeight = kRow - 1;
    Report r = listReport(heading, resultColumns(), rows, noRowsText(), style);
    addListTotal(r, rows.count(), QStringLiteral("ผล"));
    return r;
}

}  // namespace velmora
