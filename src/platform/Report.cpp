/*
 * Fills a ReportItems with printable elements. Each method builds one item by value, appends it to
 * the vector for its kind, and returns a reference so the caller can adjust it further.
 * wrappedText and pageNumber go through text() and then set one flag each.
 */
#include "Report.h"

namespace velmora {

ReportText& ReportItems::text(double x, double y, double width, double height, const QString& text,
                              const ReportFont& font, TextAlign align) {
    ReportText t;
    t.x = x;
    t.y = y;
    t.width = width;
    t.height = height;
    t.text = text;
    t.font = font;
    t.align = align;
    // The returned reference points into the vector and stays valid only until that vector grows
    // again.
    return texts.emplace_back(t);
}

ReportText& ReportItems::wrappedText(double x, double y, double width, double height,
                                     const QString& text, const ReportFont& font) {
    // this-> is needed because the parameter named text hides the member function.
    ReportText& t = this->text(x, y, width, height, text, font);
    t.wrap = true;
    return t;
}

ReportText& ReportItems::pageNumber(double x, double y, double width, double height,
                                    const QString& prefix, const ReportFont& font,
                                    TextAlign align) {
    // The prefix is stored as the text; the page number is printed after it when the page is laid
    // out.
    ReportText& t = text(x, y, width, height, prefix, font, align);
    t.pageNumber = true;
    return t;
}

ReportLine& ReportItems::line(double x1, double y1, double x2, double y2, double width) {
    return lines.emplace_back(ReportLine{x1, y1, x2, y2, width});
}

ReportBox& ReportItems::box(double x, double y, double width, double height, double lineWidth) {
    return boxes.emplace_back(ReportBox{x, y, width, height, lineWidth});
}

ReportEllipse& ReportItems::ellipse(double x, double y, double width, double height,
                                    double lineWidth) {
    return ellipses.emplace_back(ReportEllipse{x, y, width, height, lineWidth});
}

ReportPicture& ReportItems::picture(double x, double y, double width, double height,
                                    const QString& resource) {
    return pictures.emplace_back(ReportPicture{x, y, width, height, resource});
}

ReportChart& ReportItems::chart(double x, double y, double width, double height,
                                const ChartData& data) {
    return charts.emplace_back(ReportChart{x, y, width, height, data});
}

}  // namespace velmora
