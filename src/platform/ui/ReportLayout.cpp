#include "ReportLayout.h"

#include "Charts.h"
#include "platform/Errors.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>

namespace velmora {

namespace {

// Text is measured and drawn in units of 1/1200 inch whatever the device, so that a preview,
// a printer and a PDF break the lines of a text at the same places.
constexpr double kUnitsPerInch = 1200.0;
constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;

QFont printFont(const ReportFont& f) {
    QFont font(f.family);
    font.setPixelSize(std::max(1, int(f.pointSize * kUnitsPerInch / 72.0 + 0.5)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Lines of a text laid out in its width; line breaks in the text are kept.
struct Lines {
    std::unique_ptr<QTextLayout> layout;
    double height = 0;  // units
};

Lines layoutText(const ReportText& t, const QString& shown) {
    Lines out;
    QString text = shown;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    out.layout = std::make_unique<QTextLayout>(text, printFont(t.font));
    QTextOption option;
    option.setWrapMode(t.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setAlignment(t.align == TextAlign::Center  ? Qt::AlignHCenter
                        : t.align == TextAlign::Right ? Qt::AlignRight
                                                      : Qt::AlignLeft);
    out.layout->setTextOption(option);
    const double width = t.width * kUnitsPerMm;
    double y = 0;
    out.layout->beginLayout();
    for (QTextLine line = out.layout->createLine(); line.isValid();
         line = out.layout->createLine()) {
        if (t.wrap)
            line.setLineWidth(width);
        else
            line.setNumColumns(text.size());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    out.layout->endLayout();
    out.height = y;
    return out;
}

struct LaidBand {
    double height = 0;
    ReportLayout::Page items;  // positions relative to the band's top left
};

// Places the items of a band; wrapping texts that need more room grow, and whatever starts
// below a grown text moves down with it, so rows under a growing text never overlap it.
LaidBand layBand(const ReportItems& items, double height, double fullWidth, bool ruleAbove,
                 bool ruleBelow) {
    struct Grower {
        double bottom, moved;  // original bottom, how far what lies below it moves
    };
    QVector<Grower> growers;
    auto shiftAt = [&growers](double y) {
        double shift = 0;
        for (const Grower& g : growers)
            if (g.bottom <= y + 1e-6)
                shift = std::max(shift, g.moved);
        return shift;
    };

    QVector<qsizetype> order(items.texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&items](qsizetype a, qsizetype b) {
        return items.texts[a].y < items.texts[b].y;
    });

    LaidBand out;
    out.items.texts.resize(items.texts.size());
    double maxMoved = 0;
    for (qsizetype i : order) {
        const ReportText& t = items.texts[i];
        const double shift = shiftAt(t.y);
        double h = t.height;
        if (t.wrap) {
            const double needed = measuredTextHeight(t);
            if (needed > h + 1e-6) {
                growers.append({t.y + t.height, shift + needed - t.height});
                maxMoved = std::max(maxMoved, shift + needed - t.height);
                h = needed;
            }
        }
        maxMoved = std::max(maxMoved, shift);
        out.items.texts[i] = {QRectF(t.x, t.y + shift, t.width, h), t, t.text};
    }
    for (const ReportLine& l : items.lines) {
        const double shift = shiftAt(std::min(l.y1, l.y2));
        out.items.lines.append({QPointF(l.x1, l.y1 + shift), QPointF(l.x2, l.y2 + shift), l.width});
    }
    for (const ReportBox& b : items.boxes)
        out.items.boxes.append({QRectF(b.x, b.y + shiftAt(b.y), b.width, b.height), b.lineWidth});
    for (const ReportEllipse& e : items.ellipses)
        out.items.ellipses.append(
            {QRectF(e.x, e.y + shiftAt(e.y), e.width, e.height), e.lineWidth});
    for (const ReportPicture& p : items.pictures)
        out.items.pictures.append({QRectF(p.x, p.y + shiftAt(p.y), p.width, p.height), p.resource});
    // A chart without data prints nothing, not an empty frame.
    for (const ReportChart& c : items.charts)
        if (!c.data.isEmpty())
            out.items.charts.append({QRectF(c.x, c.y + shiftAt(c.y), c.width, c.height), c.data});
    out.height = height + maxMoved;
    if (ruleAbove)
        out.items.lines.append({QPointF(0, 0), QPointF(fullWidth, 0), 0.2});
    if (ruleBelow)
        out.items.lines.append({QPointF(0, out.height), QPointF(fullWidth, out.height), 0.2});
    return out;
}

// A line of a placed text: its top and bottom in mm from the top of the text's box, and the
// characters of the source text it holds.
struct TextLine {
    double top, bottom;
    int start, end;
};

// The lines of a placed text (of its piece, for a text already cut at a page break), laid
// out exactly as they are painted.
QVector<TextLine> linesOf(const ReportLayout::Text& t) {
    const Lines laid = layoutText(t.source, t.source.text);
    const int count = laid.layout->lineCount();
    const int last = t.lineCount < 0 ? count : std::min(count, t.firstLine + t.lineCount);
    QVector<TextLine> out;
    if (t.firstLine >= last)
        return out;
    const double y0 = laid.layout->lineAt(t.firstLine).y();
    for (int k = t.firstLine; k < last; ++k) {
        const QTextLine l = laid.layout->lineAt(k);
        out.append({(l.y() - y0) / kUnitsPerMm, (l.y() + l.height() - y0) / kUnitsPerMm,
                    l.textStart(), l.textStart() + l.textLength()});
    }
    return out;
}

struct SplitBand {
    LaidBand first, rest;
};

// Cuts a band that runs past `room` mm into what fits above `room` and the rest. A wrapping
// text keeps the lines that fit and hands the others to the rest; a text that cannot be cut
// (one line, or not wrapping) and a box that fits a page (`pageBody` mm) go to the rest whole;
// lines and taller boxes are clipped. The rest starts where the first thing handed to it
// starts, so it begins at the top of the next page. Nothing when nothing at the band's top
// can move on, which only a text or box taller than a whole page causes.
std::optional<SplitBand> splitBand(const LaidBand& band, double room, double pageBody) {
    constexpr double eps = 1e-6;
    if (room <= eps)
        return std::nullopt;
    const ReportLayout::Page& in = band.items;

    enum class Where { First, Rest, Cut };
    struct TextPlan {
        Where where = Where::First;
        QVector<TextLine> lines;
        int kept = 0;  // lines printed above the cut
    };
    QVector<TextPlan> plans(in.texts.size());
    double cont = room;  // where the rest begins, from the band's top
    for (qsizetype i = 0; i < in.texts.size(); ++i) {
        const ReportLayout::Text& t = in.texts[i];
        TextPlan& plan = plans[i];
        if (t.rect.bottom() <= room + eps)
            continue;
        plan.where = Where::Rest;
        if (t.rect.top() < room - eps && t.source.wrap && !t.source.pageNumber) {
            plan.lines = linesOf(t);
            while (plan.kept < plan.lines.size() &&
                   t.rect.top() + plan.lines[plan.kept].bottom <= room + eps)
                ++plan.kept;
            if (plan.kept == plan.lines.size()) {
                plan.where = Where::First;  // every line fits: only its empty foot is cut
                continue;
            }
            if (plan.kept > 0) {
                plan.where = Where::Cut;
                cont = std::min(cont, t.rect.top() + plan.lines[plan.kept - 1].bottom);
                continue;
            }
        }
        cont = std::min(cont, t.rect.top());
    }
    for (const ReportLayout::Box& b : in.boxes)
        if (b.rect.top() < room - eps && b.rect.bottom() > room + eps &&
            b.rect.height() <= pageBody + eps)
            cont = std::min(cont, b.rect.top());
    // A chart is never cut: one that crosses the cut starts the rest, unless it is taller than a
    // page and prints where it stands.
    for (const ReportLayout::Chart& c : in.charts)
        if (c.rect.top() < room - eps && c.rect.bottom() > room + eps &&
            c.rect.height() <= pageBody + eps)
            cont = std::min(cont, c.rect.top());
    if (cont <= eps)
        return std::nullopt;

    SplitBand out;
    out.first.height = room;
    out.rest.height = band.height - cont;
    for (qsizetype i = 0; i < in.texts.size(); ++i) {
        const ReportLayout::Text& t = in.texts[i];
        const TextPlan& plan = plans[i];
        if (plan.where == Where::First) {
            ReportLayout::Text kept = t;
            kept.rect.setBottom(std::min(t.rect.bottom(), room));
            out.first.items.texts.append(kept);
        } else if (plan.where == Where::Rest) {
            out.rest.items.texts.append(t);
            out.rest.items.texts.back().rect.translate(0, -cont);
        } else {
            const TextLine& lastKept = plan.lines[plan.kept - 1];
            const TextLine& firstMoved = plan.lines[plan.kept];
            const int pieceLines = int(plan.lines.size());
            ReportLayout::Text head = t;
            head.rect.setHeight(lastKept.bottom);
            head.lineCount = plan.kept;
            head.shown = t.source.text.mid(plan.lines.first().start,
                                           lastKept.end - plan.lines.first().start);
            out.first.items.texts.append(head);
            ReportLayout::Text tail = t;
            tail.rect.setTop(t.rect.top() + lastKept.bottom);
            tail.rect.translate(0, -cont);
            tail.firstLine = t.firstLine + plan.kept;
            tail.lineCount = pieceLines - plan.kept;
            tail.shown =
                t.source.text.mid(firstMoved.start, plan.lines.last().end - firstMoved.start);
            out.rest.items.texts.append(tail);
        }
    }
    // A rule crossing the cut is drawn to the page's foot and again from the top of the rest.
    for (const ReportLayout::Line& l : in.lines) {
        const double top = std::min(l.from.y(), l.to.y());
        const double bottom = std::max(l.from.y(), l.to.y());
        auto at = [&l](double y) {
            const double dy = l.to.y() - l.from.y();
            return QPointF(std::abs(dy) < eps
                               ? l.from.x()
                               : l.from.x() + (l.to.x() - l.from.x()) * (y - l.from.y()) / dy,
                           y);
        };
        if (bottom <= room + eps) {
            out.first.items.lines.append(l);
        } else if (top >= room - eps) {
            ReportLayout::Line moved = l;
            moved.from.ry() -= cont;
            moved.to.ry() -= cont;
            out.rest.items.lines.append(moved);
        } else {
            out.first.items.lines.append({at(top), at(room), l.width});
            const double from = std::max(top, cont);
            out.rest.items.lines.append(
                {at(from) - QPointF(0, cont), at(bottom) - QPointF(0, cont), l.width});
        }
    }
    for (const ReportLayout::Box& b : in.boxes) {
        if (b.rect.bottom() <= room + eps) {
            out.first.items.boxes.append(b);
        } else if (b.rect.top() >= room - eps || b.rect.height() <= pageBody + eps) {
            out.rest.items.boxes.append({b.rect.translated(0, -cont), b.lineWidth});
        } else {
            QRectF head = b.rect;
            head.setBottom(room);
            out.first.items.boxes.append({head, b.lineWidth});
            QRectF tail = b.rect;
            tail.setTop(std::max(b.rect.top(), cont));
            out.rest.items.boxes.append({tail.translated(0, -cont), b.lineWidth});
        }
    }
    // A picture or an ellipse is never cut: it prints whole on the page where its top is.
    for (const ReportLayout::Ellipse& e : in.ellipses) {
        if (e.rect.top() < cont - eps)
            out.first.items.ellipses.append(e);
        else
            out.rest.items.ellipses.append({e.rect.translated(0, -cont), e.lineWidth});
    }
    for (const ReportLayout::Picture& p : in.pictures) {
        if (p.rect.top() < cont - eps)
            out.first.items.pictures.append(p);
        else
            out.rest.items.pictures.append({p.rect.translated(0, -cont), p.resource});
    }
    for (const ReportLayout::Chart& c : in.charts) {
        if (c.rect.top() < cont - eps)
            out.first.items.charts.append(c);
        else
            out.rest.items.charts.append({c.rect.translated(0, -cont), c.data});
    }
    return out;
}

void placeOn(ReportLayout::Page& page, const ReportLayout::Page& items, double dx, double dy,
             int pageNumber) {
    for (ReportLayout::Text t : items.texts) {
        t.rect.translate(dx, dy);
        if (t.source.pageNumber)
            t.shown = t.source.text + QString::number(pageNumber);
        page.texts.append(t);
    }
    for (ReportLayout::Line l : items.lines) {
        l.from += QPointF(dx, dy);
        l.to += QPointF(dx, dy);
        page.lines.append(l);
    }
    for (ReportLayout::Box b : items.boxes) {
        b.rect.translate(dx, dy);
        page.boxes.append(b);
    }
    for (ReportLayout::Ellipse e : items.ellipses) {
        e.rect.translate(dx, dy);
        page.ellipses.append(e);
    }
    for (ReportLayout::Picture p : items.pictures) {
        p.rect.translate(dx, dy);
        page.pictures.append(p);
    }
    for (ReportLayout::Chart c : items.charts) {
        c.rect.translate(dx, dy);
        page.charts.append(c);
    }
}

}  // namespace

QPageLayout printerPageLayout(const PageSetup& setup) {
    // A size within a millimetre of a standard one is that paper (A4, Letter...), so a printer
    // is asked for its paper by name.
    return QPageLayout(QPageSize(QSizeF(setup.sheetWidth, setup.sheetHeight), QPageSize::Millimeter,
                                 QString(), QPageSize::FuzzyMatch),
                       setup.orientation == PageOrientation::Portrait ? QPageLayout::Portrait
                                                                      : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

double measuredTextHeight(const ReportText& text) {
    return layoutText(text, text.text).height / kUnitsPerMm;
}

ReportLayout ReportLayout::of(const Report& report) {
    ReportPager pager(report);
    pager.finish();
    return pager.takeLayout();
}

ReportLayout ReportLayout::firstPages(const Report& report, int pages) {
    const int wanted = std::max(1, pages);
    ReportPager pager(report);
    pager.reach(wanted - 1);
    ReportLayout out = pager.takeLayout();
    if (out.m_pages.size() > wanted)
        out.m_pages.resize(wanted);
    return out;
}

// The page header and the column headings, laid out once for every page.
struct ReportPager::Bands {
    LaidBand header, columns;
};

ReportPager::ReportPager(const Report& report) : m_report(report), m_bands(new Bands) {
    m_layout.m_title = report.title;
    m_layout.m_page = report.page;
    const double width = report.page.printableWidth();
    const ReportBand& h = report.pageHeader;
    const ReportBand& c = report.columnHeader;
    m_bands->header = layBand(h, h.height, width, h.ruleAbove, h.ruleBelow);
    m_bands->columns = layBand(c, c.height, width, c.ruleAbove, c.ruleBelow);
}

ReportPager::~ReportPager() = default;

bool ReportPager::reach(int index) {
    // A page is complete once the next one has begun.
    while (!m_finished && m_layout.m_pages.size() <= index + 1)
        placeNext();
    return m_layout.m_pages.size() > index;
}

void ReportPager::finish() {
    while (!m_finished)
        placeNext();
}

void ReportPager::placeNext() {
    const Report& report = m_report;
    const PageSetup& ps = report.page;
    const double width = ps.printableWidth();
    const double bottom = ps.printableHeight();
    const LaidBand& header = m_bands->header;
    const LaidBand& columns = m_bands->columns;
    const double bodyTop = header.height + columns.height;
    QVector<ReportLayout::Page>& pages = m_layout.m_pages;

    auto newPage = [&]() {
        pages.append(ReportLayout::Page{});
        const int number = int(pages.size());
        placeOn(pages.back(), header.items, ps.left, ps.top, number);
        placeOn(pages.back(), columns.items, ps.left, ps.top + header.height, number);
        m_y = bodyTop;
    };
    if (pages.isEmpty())
        newPage();

    // The next band: the report's own details, those made on demand, then the summary.
    ReportBand made;
    const ReportBand* next = nullptr;
    if (m_nextDetail < report.details.size()) {
        next = &report.details[m_nextDetail++];
    } else if (report.moreDetails && !m_moreDone) {
        if (report.moreDetails(m_nextMore, made)) {
            ++m_nextMore;
            next = &made;
        } else {
            m_moreDone = true;
            return;
        }
    } else {
        next = &report.summary;
        m_finished = true;
    }

    // A band that does not fit moves to a new page, unless the page holds nothing else yet.
    // On a page of its own a band still too tall is cut, and its rest goes on at the top of
    // the next page, until what is left fits.
    LaidBand band = layBand(*next, next->height, width, next->ruleAbove, next->ruleBelow);
    if (m_y + band.height > bottom + 1e-6 && m_y > bodyTop + 1e-6)
        newPage();
    while (m_y + band.height > bottom + 1e-6) {
        std::optional<SplitBand> cut = splitBand(band, bottom - m_y, bottom - bodyTop);
        if (!cut)
            break;  // its top is taller than a page: printed as it is
        placeOn(pages.back(), cut->first.items, ps.left, ps.top + m_y, int(pages.size()));
        newPage();
        band = std::move(cut->rest);
    }
    placeOn(pages.back(), band.items, ps.left, ps.top + m_y, int(pages.size()));
    m_y += band.height;
}

ReportLayout ReportLayout::of(const Report& report, const QPageLayout& paper) {
    return of(reportOnPaper(report, paper));
}

Report reportOnPaper(const Report& report, const QPageLayout& paper) {
    Report onPaper = report;
    PageSetup& ps = onPaper.page;
    const QRectF sheet = paper.fullRect(QPageLayout::Millimeter);  // turned to its orientation
    if (paper.orientation() == QPageLayout::Portrait) {
        ps.orientation = PageOrientation::Portrait;
        ps.sheetWidth = sheet.width();
        ps.sheetHeight = sheet.height();
    } else {
        ps.orientation = PageOrientation::Landscape;
        ps.sheetWidth = sheet.height();
        ps.sheetHeight = sheet.width();
    }
    return onPaper;
}

ReportLayout ReportLayout::of(const PrintedForm& form) {
    ReportLayout out;
    out.m_title = form.title;
    out.m_page = form.page;
    for (const PrintedFormPage& fp : form.pages) {
        const LaidBand laid = layBand(fp, 0, form.page.printableWidth(), false, false);
        out.m_pages.append(Page{});
        placeOn(out.m_pages.back(), laid.items, form.page.left, form.page.top,
                int(out.m_pages.size()));
    }
    if (out.m_pages.isEmpty())
        out.m_pages.append(Page{});
    return out;
}

QVector<PlacedText> ReportLayout::placedTexts() const {
    QVector<PlacedText> out;
    for (int p = 0; p < m_pages.size(); ++p)
        for (const Text& t : m_pages[p].texts)
            out.append({p, t.rect, t.shown});
    return out;
}

QStringList ReportLayout::texts() const {
    QStringList out;
    for (const PlacedText& t : placedTexts())
        out << t.text;
    return out;
}

QStringList ReportLayout::pageTexts(int page) const {
    QStringList out;
    if (page < 0 || page >= m_pages.size())
        return out;
    for (const Text& t : m_pages[page].texts)
        out << t.shown;
    return out;
}

QStringList ReportLayout::pagePictures(int page) const {
    QStringList out;
    if (page < 0 || page >= m_pages.size())
        return out;
    for (const Picture& p : m_pages[page].pictures)
        out << p.resource;
    return out;
}

QStringList ReportLayout::pageCharts(int page) const {
    QStringList out;
    if (page < 0 || page >= m_pages.size())
        return out;
    for (const Chart& c : m_pages[page].charts)
        out << c.data.title;
    return out;
}

void ReportLayout::paintPage(QPainter& painter, int page) const {
    if (page >= 0 && page < m_pages.size())
        paintItems(painter, m_pages[page]);
}

void ReportLayout::paintItems(QPainter& painter, const Page& page) const {
    painter.save();
    // Millimetres of the layout become units of 1/1200 inch, then device pixels.
    const double deviceScale = painter.device()->logicalDpiX() / kUnitsPerInch;
    painter.scale(deviceScale, painter.device()->logicalDpiY() / kUnitsPerInch);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Line& l : page.lines) {
        painter.setPen(QPen(Qt::black, l.width * kUnitsPerMm));
        painter.drawLine(l.from * kUnitsPerMm, l.to * kUnitsPerMm);
    }
    for (const Box& b : page.boxes) {
        painter.setPen(QPen(Qt::black, b.lineWidth * kUnitsPerMm));
        painter.setBrush(Qt::NoBrush);
        const QRectF r = b.rect;
        painter.drawRect(QRectF(r.topLeft() * kUnitsPerMm, r.size() * kUnitsPerMm));
    }
    for (const Ellipse& e : page.ellipses) {
        painter.setPen(QPen(Qt::black, e.lineWidth * kUnitsPerMm));
        painter.setBrush(Qt::NoBrush);
        const QRectF r = e.rect;
        painter.drawEllipse(QRectF(r.topLeft() * kUnitsPerMm, r.size() * kUnitsPerMm));
    }
    for (const Picture& p : page.pictures) {
        QSvgRenderer svg(p.resource);
        if (svg.isValid())
            svg.render(&painter,
                       QRectF(p.rect.topLeft() * kUnitsPerMm, p.rect.size() * kUnitsPerMm));
    }
    // Qt Charts drawn through a graphics scene into the chart's box: the same vector picture on
    // the preview, a printer and a PDF.
    for (const Chart& c : page.charts)
        paintChart(painter, QRectF(c.rect.topLeft() * kUnitsPerMm, c.rect.size() * kUnitsPerMm),
                   c.rect.size(), c.data);
    painter.setPen(Qt::black);
    for (const Text& t : page.texts) {
        const ReportText& source = t.source;
        if (t.lineCount >= 0) {
            // A piece of a text cut at a page break: its own lines of the whole text's layout,
            // so they break exactly where the layout measured them.
            const Lines whole = layoutText(source, source.text);
            const int last = std::min(whole.layout->lineCount(), t.firstLine + t.lineCount);
            if (t.firstLine >= last)
                continue;
            const double y0 = whole.layout->lineAt(t.firstLine).y();
            for (int k = t.firstLine; k < last; ++k)
                whole.layout->lineAt(k).draw(
                    &painter, QPointF(t.rect.x() * kUnitsPerMm, t.rect.y() * kUnitsPerMm - y0));
            continue;
        }
        Lines lines = layoutText(source, t.shown);
        // A text that does not wrap is aligned within its own box by moving the one line.
        double dx = 0;
        if (!source.wrap && source.align != TextAlign::Left) {
            const double natural = lines.layout->boundingRect().width() / kUnitsPerMm;
            const double room = source.width - natural;
            dx = source.align == TextAlign::Right ? room : room / 2;
        }
        lines.layout->draw(&painter,
                           QPointF((t.rect.x() + dx) * kUnitsPerMm, t.rect.y() * kUnitsPerMm));
    }
    painter.restore();
}

void ReportLayout::paint(QPagedPaintDevice& device) const {
    device.setPageLayout(printerPageLayout(m_page));
    QPainter painter;
    if (!painter.begin(&device))
        throw FileError(QStringLiteral("ไม่สามารถเริ่มพิมพ์รายงาน %1 ได้").arg(m_title));
    for (int p = 0; p < m_pages.size(); ++p) {
        if (p > 0)
            device.newPage();
        paintItems(painter, m_pages[p]);
    }
    painter.end();
}

namespace {

template <typename Paint>
void writePdfWith(const QString& path, const QString& title, Paint paint) {
    QPdfWriter writer(path);
    writer.setResolution(int(kUnitsPerInch));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Velmora"));
    paint(writer);
}

}  // namespace

void ReportLayout::writePdf(const QString& path) const {
    writePdfWith(path, m_title, [this](QPdfWriter& w) { paint(w); });
}

void ReportPager::paint(QPagedPaintDevice& device) {
    device.setPageLayout(printerPageLayout(m_report.page));
    QPainter painter;
    if (!painter.begin(&device))
        throw FileError(QStringLiteral("ไม่สามารถเริ่มพิมพ์รายงาน %1 ได้").arg(m_report.title));
    for (int p = 0; reach(p); ++p) {
        if (p > 0)
            device.newPage();
        m_layout.paintItems(painter, m_layout.m_pages[p]);
        m_layout.m_pages[p] = ReportLayout::Page{};
    }
    painter.end();
}

void ReportPager::writePdf(const QString& path) {
    writePdfWith(path, m_report.title, [this](QPdfWriter& w) { paint(w); });
}

}  // namespace velmora
