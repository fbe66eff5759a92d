// The printed-report model: banded reports and fixed-layout forms as plain data in millimetres,
// built by screen logic and laid out, previewed and written to PDF by the widget library.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace velmora {

enum class PageOrientation { Portrait, Landscape };

// The paper (A4 unless a printer chose another) with margins in millimetres; everything placed
// on a page is measured from the top left corner of the area inside the margins.
struct PageSetup {
    PageOrientation orientation = PageOrientation::Portrait;
    double top = 10, bottom = 10, left = 10, right = 10;
    // The sheet standing upright; the orientation turns it.
    double sheetWidth = 210, sheetHeight = 297;

    double paperWidth() const {
        return orientation == PageOrientation::Portrait ? sheetWidth : sheetHeight;
    }
    double paperHeight() const {
        return orientation == PageOrientation::Portrait ? sheetHeight : sheetWidth;
    }
    double printableWidth() const { return paperWidth() - left - right; }
    double printableHeight() const { return paperHeight() - top - bottom; }
};

// Printed type: the TLWG Thai family by default (Laksaman has the metrics of TH Sarabun).
struct ReportFont {
    QString family = QStringLiteral("Laksaman");
    double pointSize = 14;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    static ReportFont of(double pointSize, bool bold = false) {
        ReportFont f;
        f.pointSize = pointSize;
        f.bold = bold;
        return f;
    }
};

enum class TextAlign { Left, Center, Right };

// A text at (x, y) with a box of width x height mm. A wrapping text breaks into lines within
// its width and grows downwards when its lines need more than its height; a text that does not
// wrap stays on one line. A page-number text prints its text followed by the page number.
struct ReportText {
    double x = 0, y = 0, width = 0, height = 0;
    QString text;
    ReportFont font;
    TextAlign align = TextAlign::Left;
    bool wrap = false;
    bool pageNumber = false;
};

struct ReportLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0.2;  // mm
};

struct ReportBox {
    double x = 0, y = 0, width = 0, height = 0;
    double lineWidth = 0.2;  // mm
};

// An ellipse drawn in outline inside its box: a circle when the box is square.
struct ReportEllipse {
    double x = 0, y = 0, width = 0, height = 0;
    double lineWidth = 0.2;  // mm
};

// A vector picture (an SVG resource such as ":/pictures/emblem.svg") scaled into its box.
struct ReportPicture {
    double x = 0, y = 0, width = 0, height = 0;
    QString resource;
};

// A chart of one series: bars (a category per bar) or pie slices, each with its label and
// value; the screens show it beside a summary and the printouts under it.
struct ChartData {
    enum class Kind { Bar, Pie };
    Kind kind = Kind::Bar;
    QString title;
    QStringList labels;
    QVector<double> values;

    bool isEmpty() const { return values.isEmpty(); }
};

// A chart printed in its box.
struct ReportChart {
    double x = 0, y = 0, width = 0, height = 0;
    ChartData data;
};

// Things placed at x, y mm: on a band relative to the band's top left, on a form page relative
// to the top left of the printable area.
class ReportItems {
public:
    ReportText& text(double x, double y, double width, double height, const QString& text,
                     const ReportFont& font = {}, TextAlign align = TextAlign::Left);
    // A text that breaks into lines within its width and makes its band taller when needed.
    ReportText& wrappedText(double x, double y, double width, double height, const QString& text,
                            const ReportFont& font = {});
    ReportText& pageNumber(double x, double y, double width, double height, const QString& prefix,
                           const ReportFont& font = {}, TextAlign align = TextAlign::Right);
    ReportLine& line(double x1, double y1, double x2, double y2, double width = 0.2);
    ReportBox& box(double x, double y, double width, double height, double lineWidth = 0.2);
    ReportEllipse& ellipse(double x, double y, double width, double height, double lineWidth = 0.2);
    ReportPicture& picture(double x, double y, double width, double height,
                           const QString& resource);
    ReportChart& chart(double x, double y, double width, double height, const ChartData& data);

    QVector<ReportText> texts;
    QVector<ReportLine> lines;
    QVector<ReportBox> boxes;
    QVector<ReportEllipse> ellipses;
    QVector<ReportPicture> pictures;
    QVector<ReportChart> charts;
};

// A horizontal strip of the page. Rules run across the whole printable width.
struct ReportBand : ReportItems {
    double height = 0;
    bool ruleAbove = false;
    bool ruleBelow = false;

    explicit ReportBand(double h = 0) : height(h) {}
};

// A banded report: the page header and the ruled column headings print at the top of every
// page, detail bands follow one another and move to a new page when they do not fit, and the
// summary band follows the last detail. A band taller than a whole page goes on over the next
// pages, cut between the lines of its texts.
struct Report {
    QString title;  // document name of the PDF and of the print job
    PageSetup page;
    ReportBand pageHeader;
    ReportBand columnHeader;
    QVector<ReportBand> details;
    // Further detail bands after `details`, made only when the layout reaches them: detail `i`
    // of the source (from 0) into `band`, false past the last. A long list then lays out its
    // first page without making the bands of all the others.
    std::function<bool(qsizetype i, ReportBand& band)> moreDetails;
    ReportBand summary;

    ReportBand& addDetail(double height) { return details.emplace_back(height); }
};

// A fixed-layout form: each page printed as drawn.
using PrintedFormPage = ReportItems;

struct PrintedForm {
    QString title;
    PageSetup page;
    QVector<PrintedFormPage> pages;

    PrintedFormPage& addPage() { return pages.emplace_back(); }
};

}  // namespace velmora
