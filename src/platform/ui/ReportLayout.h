// Lays a banded report or a fixed-layout form out on A4 pages (text measured with the printed
// fonts), paints the pages on a printer or a PDF file, and lists the placed texts for tests.
#pragma once

#include "platform/Report.h"

#include <QRectF>
#include <QStringList>
#include <QVector>
#include <memory>

class QPainter;
class QPagedPaintDevice;
class QPageLayout;

namespace velmora {

// A text as printed: its page (from 0), its box on the paper in mm (from the paper's top left
// corner) and the text itself, with the page number filled in.
struct PlacedText {
    int page = 0;
    QRectF rect;
    QString text;
};

class ReportLayout {
public:
    // A detail or summary band taller than the room an empty page leaves under the headings is
    // cut between the lines of its texts and goes on at the top of the next pages.
    static ReportLayout of(const Report& report);
    // The report on a printer's paper and orientation, keeping the report's own margins: what
    // the print preview shows after the paper or orientation was changed there.
    static ReportLayout of(const Report& report, const QPageLayout& paper);
    static ReportLayout of(const PrintedForm& form);
    // Only the first `pages` pages of a report (all of a shorter one): what a preview shows
    // first of a long list, without making and laying out the bands of the pages after them.
    static ReportLayout firstPages(const Report& report, int pages);

    const PageSetup& pageSetup() const { return m_page; }
    const QString& title() const { return m_title; }
    int pageCount() const { return int(m_pages.size()); }

    // Every text in print order: page by page, band by band, in the order it was added. A text
    // cut at a page break appears once on each of its pages; its pieces joined give it back.
    QVector<PlacedText> placedTexts() const;
    QStringList texts() const;
    QStringList pageTexts(int page) const;
    // The resources of the pictures printed on a page, in the order they were added.
    QStringList pagePictures(int page) const;

    // The titles of the charts printed on a page, in the order they were added.
    QStringList pageCharts(int page) const;

    // Paints every page on a device whose page is the whole sheet (no device margins).
    void paint(QPagedPaintDevice& device) const;
    // Paints one page on a painter whose device starts at the sheet's top left corner.
    void paintPage(QPainter& painter, int page) const;
    // Writes the pages to a PDF file; FileError when the file cannot be written.
    void writePdf(const QString& path) const;

    struct Text {
        QRectF rect;  // mm on the paper; the height is the grown height
        ReportText source;
        QString shown;
        // The lines of the source text printed here, for a text cut at a page break; a whole
        // text has lineCount -1.
        int firstLine = 0;
        int lineCount = -1;
    };
    struct Line {
        QPointF from, to;
        double width;
    };
    struct Box {
        QRectF rect;
        double lineWidth;
    };
    struct Ellipse {
        QRectF rect;
        double lineWidth;
    };
    struct Picture {
        QRectF rect;
        QString resource;
    };
    struct Chart {
        QRectF rect;
        ChartData data;
    };
    struct Page {
        QVector<Text> texts;
        QVector<Line> lines;
        QVector<Box> boxes;
        QVector<Ellipse> ellipses;
        QVector<Picture> pictures;
        QVector<Chart> charts;
    };

    // Everything placed on a page (from 0), in mm from the paper's top left corner.
    const Page& page(int index) const { return m_pages.at(index); }

private:
    friend class ReportPager;
    void paintItems(QPainter& painter, const Page& page) const;

    QString m_title;
    PageSetup m_page;
    QVector<Page> m_pages;
};

// Lays a banded report out a page at a time, as far as it is asked: a preview of a long list
// shows its first pages without making and laying out the bands of the others. The report must
// outlive the pager.
class ReportPager {
public:
    explicit ReportPager(const Report& report);
    ~ReportPager();
    ReportPager(const ReportPager&) = delete;
    ReportPager& operator=(const ReportPager&) = delete;

    // Lays out until page `index` (from 0) is complete, or to the end of a shorter report;
    // false when the report has no such page.
    bool reach(int index);
    void finish();
    bool finished() const { return m_finished; }
    // The pages laid out so far; the last one may still grow while the pager is not finished.
    const ReportLayout& layout() const { return m_layout; }
    ReportLayout takeLayout() { return std::move(m_layout); }

    // Lays out and paints every page, letting go of each page once it is painted (layout()
    // then holds them empty): a long report prints without holding all its pages at once. On
    // a device whose page is the whole sheet.
    void paint(QPagedPaintDevice& device);
    // The same into a PDF file; FileError when the file cannot be written.
    void writePdf(const QString& path);

private:
    struct Bands;
    void placeNext();

    const Report& m_report;
    std::unique_ptr<Bands> m_bands;
    ReportLayout m_layout;
    double m_y = 0;
    qsizetype m_nextDetail = 0;
    qsizetype m_nextMore = 0;
    bool m_moreDone = false;
    bool m_finished = false;
};

// The height in mm that a text needs in its width (one line when it does not wrap).
double measuredTextHeight(const ReportText& text);

// The report on a printer's paper and orientation, keeping its own margins.
Report reportOnPaper(const Report& report, const QPageLayout& paper);

// The printer page of a setup: its sheet turned to its orientation, no device margins (the
// layout keeps its own).
QPageLayout printerPageLayout(const PageSetup& setup);

}  // namespace velmora
