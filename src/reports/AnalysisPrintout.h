// What every printed analysis shares: the page header (the site, the page number, the report's
// heading and criteria line, the print time) above its ruled column headings, and the number
// texts of the printed totals and percentages.
#pragma once

#include "PapAnalysis.h"

#include "platform/Report.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

namespace velmora {

class DataModule;
class Interaction;
class SearchResult;
class SearchRow;

struct AnalysisPrintHeading {
    QString site;            // the site's title and name
    QString heading;         // the report's title
    QString criteria;        // its criteria line (may be empty)
    QString groupLine;       // a drill-down's group line, printed at the left under the criteria
    QStringList extraLines;  // further header lines of a layout ("จำนวนที่ทำการตรวจ ... คน")
    QDateTime printedAt;
};

// The heading of a printout of `dm`'s site, printed now.
AnalysisPrintHeading analysisPrintHeading(DataModule& dm, const QString& heading,
                                          const QString& criteria);

// A column heading: its text, its left edge and width in mm, its line (from 0) in a heading of
// several lines, and its alignment.
struct PrintColumn {
    QString title;
    double x = 0, width = 0;
    int line = 0;
    TextAlign align = TextAlign::Left;
};

// A report with the page header and the ruled column headings of `columns`, printed on every
// page; the details and the summary are the caller's.
Report analysisReport(const AnalysisPrintHeading& heading, const QVector<PrintColumn>& columns,
                      PageOrientation orientation = PageOrientation::Portrait);

// "พิมพ์ทางเครื่องพิมพ์": the report `make` lays out, shown for printing; a database error while
// it is laid out is shown instead.
void showPrintout(Interaction& ui, const std::function<Report()>& make);

// The type of printed analyses: body text, headings, headings of columns.
ReportFont analysisBodyFont();
ReportFont analysisColumnFont();

// A column of a printed list: its heading, its left edge and width in mm (its texts keep 1 mm
// from the next column), the text of a row in it, and whether a long text breaks into lines and
// makes its row taller. Only the columns that need it wrap: a text that may wrap is measured,
// which a long list does tens of thousands of times.
struct ListPrintColumn {
    using Value = std::function<QString(const SearchRow&)>;
    QString title;
    double x = 0, width = 0;
    Value value;
    bool wraps = false;
    TextAlign align = TextAlign::Left;
};

// The texts most list columns print: the field as it reads, a date as a short Buddhist-era
// date, a whole number (an age, the days waited) without its fraction.
ListPrintColumn::Value printedField(const QString& field);
ListPrintColumn::Value printedDate(const QString& field);
ListPrintColumn::Value printedWholeNumber(const QString& field);

// How the rows of a list print: their type and height in mm, and (when set) which rows stand
// out in the type of the column headings.
struct ListPrintStyle {
    ReportFont body = analysisBodyFont();
    double rowHeight = 6;
    std::function<bool(const SearchRow&)> stressed;
};

// A report of `rows` under the headings of `columns`, a row a detail made as the layout reaches
// it (the first page of a long list comes without reading the others): `rows` must outlive the
// report. When there are no rows, the line `noRows` centred instead. The summary is the caller's.
Report listReport(const AnalysisPrintHeading& heading, const QVector<ListPrintColumn>& columns,
                  SearchResult& rows, const QString& noRows, const ListPrintStyle& style,
                  PageOrientation orientation = PageOrientation::Landscape);
// The centred line that says there is nothing to print, as a detail of `r`.
void addNoRowsLine(Report& r, const QString& text, const ReportFont& font = analysisBodyFont());
// The summary band of a list: "รวม", the count and its unit (คน, ผล) at the right of the page,
// ruled above.
void addListTotal(Report& r, qint64 total, const QString& unit);

// A count table in the middle of a portrait page: the value (DES), "จำนวน" (MNUM) and, with
// `percent`, "ร้อยละ" (mpercent) of each row; "รวม" with `total` and its `unit` (คน, ราย), and the
// chart under it. Without rows, the line `noRows` above the total 0.
Report countTableReport(const AnalysisPrintHeading& heading, const QString& valueTitle,
                        const SummaryTable& table, qint64 total, bool percent,
                        const ChartData& chart, const QString& noRows, const QString& unit);

// "1,234"; "12.50" (two decimals, thousands separated).
QString printedCount(qint64 n);
QString printedPercent(double p);

}  // namespace velmora
