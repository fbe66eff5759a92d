// Lays a banded report or a fixed-layout form out on A4 pages (text measured with the printed
// fonts), paints the pages on a printer or a PDF file, and lists the placed texts for tests.
#pragma once

#include "core/report.h"

#include <QRectF>
#include <QStringList>
#include <QVector>

class QPainter;
class QPagedPaintDevice;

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
    static ReportLayout of(const Report& report);
    static ReportLayout of(const Form& form);

    const PageSetup& pageSetup() const { return m_page; }
    const QString& title() const { return m_title; }
    int pageCount() const { return int(m_pages.size()); }

    // Every text in print order: page by page, band by band, in the order it was added.
    QVector<PlacedText> placedTexts() const;
    QStringList texts() const;
    QStringList pageTexts(int page) const;

    // Paints every page on a device whose page is the whole A4 sheet (no device margins).
    void paint(QPagedPaintDevice& device) const;
    // Writes the pages to a PDF file; FileError when the file cannot be written.
    void writePdf(const QString& path) const;

    struct Text {
        QRectF rect;  // mm on the paper; the height is the grown height
        ReportText source;
        QString shown;
    };
    struct Line {
        QPointF from, to;
        double width;
    };
    struct Box {
        QRectF rect;
        double lineWidth;
    };
    struct Page {
        QVector<Text> texts;
        QVector<Line> lines;
        QVector<Box> boxes;
    };

private:
    void paintPage(QPainter& painter, const Page& page) const;

    QString m_title;
    PageSetup m_page;
    QVector<Page> m_pages;
};

// The height in mm that a text needs in its width (one line when it does not wrap).
double measured_text_height(const ReportText& text);

}  // namespace velmora
