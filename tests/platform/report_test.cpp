// The print engine: pagination with the page header on every page, growing rows, placed texts,
// forms in millimetres, PDF output and printed numbers.
#include "platform/Errors.h"
#include "platform/ReportFormat.h"
#include "platform/ui/PagedReportPreview.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportPreview.h"

#include "scriptedinteraction.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace velmora;

namespace {

// A list report: title and page number in the header, two ruled column headings, one row per
// text, a total in the summary.
Report listReport(const QStringList& rows, PageOrientation orientation, bool wrapRows = false) {
    Report r;
    r.title = QStringLiteral("รายงานทดสอบ");
    r.page.orientation = orientation;
    r.pageHeader.height = 20;
    r.pageHeader.text(0, 0, 120, 8, QStringLiteral("รายงานทดสอบ"), ReportFont::of(18, true));
    r.pageHeader.pageNumber(0, 10, r.page.printableWidth(), 7, QStringLiteral("หน้า : "));
    r.columnHeader.height = 8;
    r.columnHeader.ruleAbove = r.columnHeader.ruleBelow = true;
    r.columnHeader.text(0, 1, 20, 6, QStringLiteral("ลำดับ"));
    r.columnHeader.text(25, 1, 60, 6, QStringLiteral("รายละเอียด"));
    for (int i = 0; i < rows.size(); ++i) {
        // Rows of 8 mm hold a one-line list; wrapping rows leave room for one printed line (a
        // line of Laksaman 14 pt is about 8.2 mm).
        ReportBand& d = r.addDetail(wrapRows ? 10 : 8);
        d.text(0, 1, 20, 6, QString::number(i + 1));
        if (wrapRows)
            d.wrappedText(25, 1, 60, 9, rows[i]);
        else
            d.text(25, 1, 60, 6, rows[i]);
    }
    r.summary.height = 10;
    r.summary.text(0, 2, 60, 6, QStringLiteral("รวม ") + formatThousands(qint64(rows.size())));
    return r;
}

QStringList numbered(int n) {
    QStringList rows;
    for (int i = 1; i <= n; ++i)
        rows << QStringLiteral("แถวที่ %1").arg(i);
    return rows;
}

// Numbered sentences on lines of their own; every third one wraps within a 60 mm column.
QString numberedSentences(int n) {
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << (i % 3 == 0 ? QStringLiteral("บรรทัดที่ %1 ผลการตรวจเซลล์วิทยาพบความผิดปกติระดับสูง "
                                              "ส่งต่อเพื่อตรวจด้วยกล้องขยายและตัดชิ้นเนื้อ")
                                   .arg(i)
                             : QStringLiteral("บรรทัดที่ %1 ตรวจติดตามตามนัด").arg(i));
    return lines.join(QLatin1Char('\n'));
}

// The lowest row of the page, in mm from the paper's top, that the layout paints any ink on.
double lowestInk(const ReportLayout& layout, int page) {
    constexpr double dpi = 100;
    const PageSetup& ps = layout.pageSetup();
    QImage image(int(ps.paperWidth() / 25.4 * dpi), int(ps.paperHeight() / 25.4 * dpi),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.paintPage(painter, page);
    painter.end();
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return (y + 1) * 25.4 / dpi;
    return 0;
}

}  // namespace

TEST(ReportLayout, EveryPageRepeatsTheHeaderWithItsNumberAndRowsKeepTheirOrder) {
    const QStringList rows = numbered(100);
    const ReportLayout layout = ReportLayout::of(listReport(rows, PageOrientation::Portrait));
    // 277 mm of printable height, 28 mm of header: 31 rows of 8 mm to a page.
    ASSERT_EQ(layout.pageCount(), 4);

    QStringList detailTexts;
    for (int p = 0; p < layout.pageCount(); ++p) {
        const QStringList texts = layout.pageTexts(p);
        ASSERT_GE(texts.size(), 4);
        EXPECT_EQ(texts.mid(0, 4),
                  (QStringList{QStringLiteral("รายงานทดสอบ"), QStringLiteral("หน้า : %1").arg(p + 1),
                               QStringLiteral("ลำดับ"), QStringLiteral("รายละเอียด")}))
            << "page " << p + 1;
        for (const QString& t : texts.mid(4))
            if (t.startsWith(QStringLiteral("แถวที่")))
                detailTexts << t;
    }
    EXPECT_EQ(detailTexts, rows);
    EXPECT_EQ(layout.pageTexts(0).count(QStringLiteral("แถวที่ 31")), 1);
    EXPECT_EQ(layout.pageTexts(1).value(4 + 1), QStringLiteral("แถวที่ 32"));
    EXPECT_EQ(layout.texts().last(), QStringLiteral("รวม 100"));
    EXPECT_EQ(layout.placedTexts().last().page, 3);

    // No text runs past the bottom margin.
    for (const PlacedText& t : layout.placedTexts())
        EXPECT_LE(t.rect.bottom(), 297.0 - 10 + 1e-6) << t.text.toStdString();
}

TEST(ReportLayout, LandscapeHoldsFewerRowsToAPageThanPortrait) {
    const QStringList rows = numbered(40);
    const ReportLayout portrait = ReportLayout::of(listReport(rows, PageOrientation::Portrait));
    const ReportLayout landscape = ReportLayout::of(listReport(rows, PageOrientation::Landscape));
    EXPECT_EQ(portrait.pageCount(), 2);
    // 190 mm printable, 28 mm header: 20 rows, then 20 more and the summary on a third page.
    EXPECT_EQ(landscape.pageCount(), 3);
    // The page number text spans the landscape width.
    EXPECT_DOUBLE_EQ(landscape.placedTexts()[1].rect.width(), 277.0);
}

TEST(ReportLayout, AWrappedRowGrowsAndPushesTheNextRowDown) {
    const QString longThai = QStringLiteral(
        "ส่งต่อไปที่โรงพยาบาลศูนย์ประจำจังหวัดเพื่อรับการตรวจด้วยกล้องขยายและตัดชิ้นเนื้อ "
        "เนื่องจากผลการตรวจเซลล์วิทยาพบความผิดปกติระดับสูง");
    const ReportLayout layout = ReportLayout::of(listReport(
        {QStringLiteral("สั้น"), longThai, QStringLiteral("ถัดไป")}, PageOrientation::Portrait, true));
    const QVector<PlacedText> placed = layout.placedTexts();
    auto find = [&placed](const QString& text) {
        for (const PlacedText& t : placed)
            if (t.text == text)
                return t.rect;
        ADD_FAILURE() << "not placed: " << text.toStdString();
        return QRectF();
    };
    const QRectF shortRow = find(QStringLiteral("สั้น"));
    const QRectF longRow = find(longThai);
    const QRectF nextRow = find(QStringLiteral("ถัดไป"));
    EXPECT_DOUBLE_EQ(shortRow.height(), 9.0);
    EXPECT_GT(longRow.height(), 3 * 8.0);  // at least three lines in 60 mm
    EXPECT_GE(nextRow.top(), longRow.bottom());
    // The number of the long row stays at the top of its row.
    EXPECT_DOUBLE_EQ(find(QStringLiteral("2")).top(), longRow.top());
}

TEST(ReportLayout, TextsBelowAGrowingTextInOneBandMoveDown) {
    Report r;
    ReportBand& d = r.addDetail(16);
    d.wrappedText(0, 1, 30, 6, QStringLiteral("ที่อยู่ยาวมาก บ้านเลขที่ 123 หมู่ที่ 5 ตำบลในเมือง อำเภอเมือง"));
    d.text(40, 1, 30, 6, QStringLiteral("ข้างกัน"));
    d.text(0, 8, 30, 6, QStringLiteral("แถวล่าง"));
    const QVector<PlacedText> placed = ReportLayout::of(r).placedTexts();
    ASSERT_EQ(placed.size(), 3);
    EXPECT_DOUBLE_EQ(placed[1].rect.top(), placed[0].rect.top());
    EXPECT_GE(placed[2].rect.top(), placed[0].rect.bottom());
}

TEST(ReportLayout, ABandTallerThanAPageIsPrintedOnceWithoutEndlessPages) {
    Report r;
    r.pageHeader.height = 10;
    r.pageHeader.pageNumber(0, 0, 50, 6, QStringLiteral("หน้า :"));
    r.addDetail(5).text(0, 0, 20, 5, QStringLiteral("ก่อน"));
    r.addDetail(400).text(0, 0, 20, 5, QStringLiteral("ยาว"));
    r.addDetail(5).text(0, 0, 20, 5, QStringLiteral("หลัง"));
    const ReportLayout layout = ReportLayout::of(r);
    EXPECT_EQ(layout.pageCount(), 3);
    EXPECT_EQ(layout.pageTexts(1), (QStringList{QStringLiteral("หน้า :2"), QStringLiteral("ยาว")}));
}

TEST(ReportLayout, ARowTallerThanAPageGoesOnOverTheNextPagesLineByLine) {
    const QString sentences = numberedSentences(30);
    const ReportLayout layout =
        ReportLayout::of(listReport({QStringLiteral("ก่อน"), sentences, QStringLiteral("หลัง")},
                                    PageOrientation::Portrait, true));
    const double footMargin = 297.0 - 10;
    const double bodyTop = 10 + 20 + 8;  // top margin, page header, column headings

    QVector<PlacedText> pieces;
    for (const PlacedText& t : layout.placedTexts()) {
        EXPECT_LE(t.rect.bottom(), footMargin + 1e-6) << "page " << t.page + 1;
        if (t.text.contains(QStringLiteral("บรรทัดที่")))
            pieces << t;
    }
    // The row does not fit under the first row, so it starts on page 2 and runs over three.
    ASSERT_EQ(pieces.size(), 3);
    ASSERT_EQ(layout.pageCount(), 4);
    QString joined;
    for (int i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].page, i + 1);
        joined += pieces[i].text;
        // A page is filled down to its last whole line (a line is about 8.2 mm).
        if (i + 1 < pieces.size()) {
            EXPECT_GT(pieces[i].rect.bottom(), footMargin - 8.5) << "piece " << i;
        }
        if (i > 0) {
            EXPECT_DOUBLE_EQ(pieces[i].rect.top(), bodyTop) << "piece " << i;
        }
    }
    // Every line once, in order: the pieces give back the text.
    EXPECT_EQ(joined, sentences);
    const QStringList lines = joined.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 30);
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("บรรทัดที่ %1 ").arg(i + 1))) << i;

    for (int p = 0; p < layout.pageCount(); ++p) {
        EXPECT_EQ(layout.pageTexts(p).mid(0, 4),
                  (QStringList{QStringLiteral("รายงานทดสอบ"), QStringLiteral("หน้า : %1").arg(p + 1),
                               QStringLiteral("ลำดับ"), QStringLiteral("รายละเอียด")}))
            << "page " << p + 1;
        // What is painted stays above the bottom margin too.
        EXPECT_LE(lowestInk(layout, p), footMargin) << "page " << p + 1;
    }
    // The row's number prints once, beside its first line; the next row and the total follow.
    EXPECT_EQ(layout.texts().count(QStringLiteral("2")), 1);
    EXPECT_EQ(layout.pageTexts(1).value(4), QStringLiteral("2"));
    EXPECT_EQ(layout.pageTexts(3).mid(5),
              (QStringList{QStringLiteral("3"), QStringLiteral("หลัง"), QStringLiteral("รวม 3")}));
}

TEST(ReportLayout, ATallBandOfOneLineTextsBreaksBetweenThemWithEveryTextWhole) {
    // One band holding a column of 40 one-line texts 8 mm apart, a box and a rule down its side.
    Report r;
    r.pageHeader.height = 10;
    r.pageHeader.pageNumber(0, 0, 50, 6, QStringLiteral("หน้า : "));
    ReportBand& d = r.addDetail(40 * 8);
    for (int i = 0; i < 40; ++i)
        d.text(10, i * 8 + 1, 60, 6, QStringLiteral("รายการ %1").arg(i + 1));
    d.line(5, 0, 5, 40 * 8);
    d.box(80, 100, 20, 30);
    const ReportLayout layout = ReportLayout::of(r);
    // 277 mm of page under a 10 mm header: 33 texts of 8 mm on the first page (the 34th would
    // end at 281 mm), then the rest.
    ASSERT_EQ(layout.pageCount(), 2);
    const QVector<PlacedText> placed = layout.placedTexts();
    QStringList items;
    for (const PlacedText& t : placed) {
        EXPECT_LE(t.rect.bottom(), 287.0 + 1e-6) << t.text.toStdString();
        EXPECT_DOUBLE_EQ(t.rect.height(), 6) << "cut: " << t.text.toStdString();
        if (t.text.startsWith(QStringLiteral("รายการ")))
            items << t.text;
    }
    QStringList expected;
    for (int i = 1; i <= 40; ++i)
        expected << QStringLiteral("รายการ %1").arg(i);
    EXPECT_EQ(items, expected);
    EXPECT_EQ(layout.pageTexts(1).value(1), QStringLiteral("รายการ 34"));
    // The first text moved on starts at the top of the next page's body.
    for (const PlacedText& t : placed)
        if (t.text == QStringLiteral("รายการ 34")) {
            EXPECT_DOUBLE_EQ(t.rect.top(), 10 + 10);
        }
    for (int p = 0; p < layout.pageCount(); ++p)
        EXPECT_LE(lowestInk(layout, p), 287.0) << "page " << p + 1;
}

TEST(ReportLayout, FormItemsArePlacedInMillimetresInsideTheMargins) {
    PrintedForm form;
    form.page.left = 10;
    form.page.top = 5;
    PrintedFormPage& page = form.addPage();
    page.text(20, 30, 50, 6, QStringLiteral("Patient's Name"));
    page.box(100, 30, 4, 4);
    page.line(0, 40, 190, 40);
    form.addPage().text(0, 0, 50, 6, QStringLiteral("หน้าสอง"));
    const ReportLayout layout = ReportLayout::of(form);
    ASSERT_EQ(layout.pageCount(), 2);
    const QVector<PlacedText> placed = layout.placedTexts();
    EXPECT_EQ(placed[0].rect, QRectF(30, 35, 50, 6));
    EXPECT_EQ(placed[1].page, 1);
    EXPECT_EQ(placed[1].rect.topLeft(), QPointF(10, 5));
}

// A picture prints whole where it was put, below a text that grew above it.
TEST(ReportLayout, PicturesArePaintedInTheirBoxes) {
    PrintedForm form;
    form.page.top = form.page.bottom = form.page.left = form.page.right = 10;
    PrintedFormPage& page = form.addPage();
    page.wrappedText(0, 0, 40, 5, numberedSentences(6));
    page.picture(0, 20, 30, 30, QStringLiteral(":/pictures/programme.svg"));
    const ReportLayout layout = ReportLayout::of(form);
    EXPECT_EQ(layout.pagePictures(0), QStringList({":/pictures/programme.svg"}));
    const double grown = layout.placedTexts()[0].rect.height() - 5;
    ASSERT_GT(grown, 10);
    // The emblem's ring reaches its box's bottom edge, moved down by the grown text.
    EXPECT_NEAR(lowestInk(layout, 0), 10 + 20 + grown + 30, 1.5);
}

// An ellipse is drawn in outline, moved down by a text that grew above it like a picture.
TEST(ReportLayout, EllipsesAreRingsInTheirBoxes) {
    PrintedForm form;
    form.page.top = form.page.bottom = form.page.left = form.page.right = 10;
    PrintedFormPage& page = form.addPage();
    page.wrappedText(0, 0, 40, 5, numberedSentences(6));
    page.ellipse(20, 20, 40, 30, 0.5);
    const ReportLayout layout = ReportLayout::of(form);
    const double grown = layout.placedTexts()[0].rect.height() - 5;
    ASSERT_GT(grown, 10);
    ASSERT_EQ(layout.page(0).ellipses.size(), 1);
    EXPECT_EQ(layout.page(0).ellipses[0].rect, QRectF(30, 30 + grown, 40, 30));
    EXPECT_NEAR(lowestInk(layout, 0), 30 + grown + 30, 0.6);

    constexpr double dpi = 100;
    QImage image(int(210 / 25.4 * dpi), int(297 / 25.4 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.paintPage(painter, 0);
    painter.end();
    const auto at = [&image](double xMm, double yMm) {
        return qGray(image.pixel(int(xMm / 25.4 * dpi), int(yMm / 25.4 * dpi)));
    };
    const double middle = 30 + grown + 15;
    EXPECT_LT(at(30, middle), 128) << "the left edge is drawn";
    EXPECT_EQ(at(50, middle), 255) << "the inside is left blank";
}

namespace {

ChartData resultsChart() {
    ChartData c;
    c.title = QStringLiteral("ผลทางเซลล์วิทยา");
    c.labels = QStringList{QStringLiteral("ปกติ"), QStringLiteral("ผิดปกติ"), QStringLiteral("อื่นๆ")};
    c.values = {120, 14, 3};
    return c;
}

// The bars of a chart painted on a page, in mm: the box around every pixel of the bars' blue.
QRectF paintedBars(const ReportLayout& layout, int page) {
    constexpr double dpi = 100;
    const PageSetup& ps = layout.pageSetup();
    QImage image(int(ps.paperWidth() / 25.4 * dpi), int(ps.paperHeight() / 25.4 * dpi),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.paintPage(painter, page);
    painter.end();
    QRectF found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > c.red() + 60)
                found |= QRectF(x * 25.4 / dpi, y * 25.4 / dpi, 25.4 / dpi, 25.4 / dpi);
        }
    return found;
}

}  // namespace

// A chart under a summary moves down with a text that grew above it, and a band whose chart does
// not fit under the rest of a page moves whole to the next page; the chart prints its bars inside
// its own box and nowhere else.
TEST(ReportLayout, ChartsMoveWithTheirBandAndPaintInsideTheirBox) {
    struct Case {
        const char* name;
        int rowsBefore;
        int chartPage;
    } cases[] = {
        {"under a short list", 3, 0},
        {"after a full page of rows", 28, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report r = listReport(numbered(c.rowsBefore), PageOrientation::Portrait);
        r.summary = ReportBand(100);
        r.summary.wrappedText(0, 0, 60, 6, numberedSentences(4));
        r.summary.chart(10, 10, 150, 85, resultsChart());
        // A chart without data is left out.
        r.summary.chart(10, 10, 150, 85, ChartData{});
        const ReportLayout layout = ReportLayout::of(r);
        ASSERT_EQ(layout.pageCount(), c.chartPage + 1);
        for (int p = 0; p < layout.pageCount(); ++p)
            EXPECT_EQ(layout.pageCharts(p), p == c.chartPage
                                                ? QStringList{QStringLiteral("ผลทางเซลล์วิทยา")}
                                                : QStringList{});

        const ReportLayout::Page& page = layout.page(c.chartPage);
        ASSERT_EQ(page.charts.size(), 1);
        const QRectF chart = page.charts[0].rect;
        const PlacedText grown = layout.placedTexts().last();
        ASSERT_EQ(grown.page, c.chartPage);
        ASSERT_GT(grown.rect.height(), 20);
        EXPECT_EQ(chart.size(), QSizeF(150, 85));
        EXPECT_DOUBLE_EQ(chart.left(), 10 + 10);
        EXPECT_NEAR(chart.top(), grown.rect.bottom() + 4, 1e-6);
        EXPECT_LE(chart.bottom(), 297 - 10);

        const QRectF bars = paintedBars(layout, c.chartPage);
        ASSERT_FALSE(bars.isEmpty()) << "no bars painted";
        EXPECT_TRUE(chart.contains(bars)) << "bars outside the chart's box";
        // Three bars spread across the plot, under its title and over its labels.
        EXPECT_GT(bars.width(), chart.width() / 2);
        EXPECT_GT(bars.height(), chart.height() / 3);
        if (c.chartPage > 0) {
            EXPECT_TRUE(paintedBars(layout, 0).isEmpty());
        }
    }
}

// A band taller than a page is cut between its texts; a chart that the cut would cross is never
// cut: it starts the rest of the band at the top of the next page.
TEST(ReportLayout, AChartCrossingAPageBreakPrintsWholeOnTheNextPage) {
    Report r;
    ReportBand& band = r.addDetail(400);
    for (int i = 0; i < 30; ++i)
        band.text(0, 8 * i, 60, 6, QStringLiteral("แถวที่ %1").arg(i + 1));
    band.chart(0, 240, 120, 80, resultsChart());
    band.text(0, 330, 60, 6, QStringLiteral("ท้าย"));
    const ReportLayout layout = ReportLayout::of(r);
    ASSERT_EQ(layout.pageCount(), 2);
    EXPECT_EQ(layout.pageCharts(0), QStringList());
    ASSERT_EQ(layout.page(1).charts.size(), 1);
    EXPECT_EQ(layout.page(1).charts[0].rect, QRectF(10, 10, 120, 80));
    EXPECT_EQ(layout.pageTexts(0).size(), 30);
    EXPECT_EQ(layout.pageTexts(1), QStringList{QStringLiteral("ท้าย")});
    EXPECT_DOUBLE_EQ(layout.placedTexts().last().rect.top(), 10 + 90);
    EXPECT_TRUE(paintedBars(layout, 0).isEmpty());
    EXPECT_FALSE(paintedBars(layout, 1).isEmpty());
}

TEST(ReportLayout, WritesAPdfWithOnePageForEachLaidOutPage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    const ReportLayout layout =
        ReportLayout::of(listReport(numbered(40), PageOrientation::Portrait));
    layout.writePdf(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.contains("/Count 2")) << "page tree should hold two pages";
    // The Thai font is embedded.
    EXPECT_TRUE(pdf.contains("Laksaman"));
}

TEST(ReportLayout, AnUnwritablePdfPathRaisesAFileError) {
    const ReportLayout layout =
        ReportLayout::of(listReport(numbered(1), PageOrientation::Portrait));
    EXPECT_THROW(layout.writePdf(QStringLiteral("/nonexistent-folder/x/report.pdf")), FileError);
}

TEST(ReportPreview, OpensOffscreenOnTheReportsPages) {
    QPrinter printer(QPrinter::HighResolution);
    const ReportLayout layout =
        ReportLayout::of(listReport(numbered(40), PageOrientation::Landscape));
    velmora::test::ScriptedInteraction ui;
    std::unique_ptr<QPrintPreviewDialog> dialog(
        ReportPreview::create(layout, ui, &printer, nullptr));
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("รายงานทดสอบ"));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    dialog->close();
}

TEST(ReportPreview, ChangingThePaperOrOrientationLaysTheReportOutAgain) {
    const Report report = listReport(numbered(100), PageOrientation::Portrait);
    auto rowsOn = [](const ReportLayout& layout, int page) {
        return int(layout.pageTexts(page).filter(QStringLiteral("แถวที่")).size());
    };
    // Rows of 8 mm under 28 mm of headings between 10 mm margins.
    struct Case {
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        double width, height;
        int rowsOnAPage;
    } cases[] = {
        {QPageSize::A4, QPageLayout::Portrait, 210, 297, 31},
        {QPageSize::A4, QPageLayout::Landscape, 297, 210, 20},
        {QPageSize::A5, QPageLayout::Landscape, 210, 148, 12},
    };
    for (const Case& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(c.paper));
        printer.setPageOrientation(c.orientation);
        const ReportLayout layout = ReportPreview::layoutFor(report, printer);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_NEAR(layout.pageSetup().paperWidth(), c.width, 0.5);
        EXPECT_NEAR(layout.pageSetup().paperHeight(), c.height, 0.5);
        EXPECT_EQ(rowsOn(layout, 0), c.rowsOnAPage);
        EXPECT_EQ(layout.pageCount(), (100 + c.rowsOnAPage) / c.rowsOnAPage);
        for (const PlacedText& t : layout.placedTexts())
            EXPECT_LE(t.rect.bottom(), c.height - 10 + 1e-6) << t.text.toStdString();
    }

    // The preview's orientation buttons repaint it with the report laid out again.
    QPrinter printer(QPrinter::HighResolution);
    velmora::test::ScriptedInteraction ui;
    std::unique_ptr<QPrintPreviewDialog> dialog(
        ReportPreview::create(report, ui, &printer, nullptr));
    dialog->show();
    auto* preview = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pageCount(), 4);
    preview->setLandscapeOrientation();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(preview->pageCount(), 6);
    preview->setPortraitOrientation();
    EXPECT_EQ(preview->pageCount(), 4);
    dialog->close();
}

// The rows of `report` made on demand, after its own; `made` counts the rows asked for.
void rowsOnDemand(Report& report, int rows, std::shared_ptr<int> made) {
    report.moreDetails = [rows, made](qsizetype i, ReportBand& band) {
        if (i >= rows)
            return false;
        ++*made;
        band.height = 8;
        band.text(0, 1, 20, 6, QString::number(i + 1));
        band.text(25, 1, 60, 6, QStringLiteral("แถวที่ %1").arg(i + 1));
        return true;
    };
}

TEST(ReportPager, LaysOutAsFarAsAskedAndEndsAsTheWholeLayout) {
    // Three rows laid out in advance, then 997 made on demand: 31 rows fill a portrait page.
    Report report = listReport(numbered(3), PageOrientation::Portrait);
    auto made = std::make_shared<int>(0);
    rowsOnDemand(report, 997, made);
    const ReportLayout whole = ReportLayout::of(report);
    ASSERT_EQ(whole.pageCount(), 33);
    EXPECT_EQ(whole.pageTexts(32).last(), QStringLiteral("รวม 3"));

    *made = 0;
    const ReportLayout first = ReportLayout::firstPages(report, 1);
    EXPECT_EQ(first.pageCount(), 1);
    EXPECT_EQ(first.pageTexts(0), whole.pageTexts(0));
    EXPECT_LT(*made, 40);

    ReportPager pager(report);
    EXPECT_TRUE(pager.reach(1));
    EXPECT_FALSE(pager.finished());
    EXPECT_EQ(pager.layout().pageTexts(1), whole.pageTexts(1));
    EXPECT_FALSE(pager.reach(40));
    EXPECT_TRUE(pager.finished());
    EXPECT_EQ(pager.layout().texts(), whole.texts());

    // Written page by page, every page lands in the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    ReportPager(report).writePdf(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("/Count 33"));
}

TEST(PagedReportPreview, ShowsTheFirstPageWithoutTheOthersAndPagesThrough) {
    Report report = listReport({}, PageOrientation::Portrait);
    auto made = std::make_shared<int>(0);
    rowsOnDemand(report, 5000, made);
    velmora::test::ScriptedInteraction ui;
    PagedReportPreview preview(report, ui);
    preview.show();
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("รายงานทดสอบ"));
    EXPECT_EQ(preview.pageText(), QStringLiteral("หน้า 1"));
    EXPECT_LT(*made, 100);

    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_TRUE(preview.pager().layout().pageTexts(1).contains(QStringLiteral("แถวที่ 32")));
    preview.previousPage();
    preview.previousPage();  // nothing before the first page
    EXPECT_EQ(preview.currentPage(), 0);

    preview.lastPage();
    EXPECT_EQ(*made, 5000);
    EXPECT_EQ(preview.pageText(), QStringLiteral("หน้า 162 จาก 162"));
    preview.nextPage();  // nothing after the last
    EXPECT_EQ(preview.currentPage(), 161);
    preview.close();
}

TEST(ReportFormat, ThousandsSeparators) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0, 0, "0"},          {999, 0, "999"},
        {1234, 0, "1,234"},   {1234567, 0, "1,234,567"},
        {-1234, 0, "-1,234"}, {1234.5, 2, "1,234.50"},
        {2.675, 2, "2.68"},   {0.004, 2, "0.00"},
        {-0.001, 2, "0.00"},  {999999.995, 2, "1,000,000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatThousands(c.value, c.decimals), QString::fromLatin1(c.expected)) << c.value;
    EXPECT_EQ(formatThousands(qint64(1234)), QStringLiteral("1,234"));
    EXPECT_EQ(formatThousands(std::numeric_limits<qint64>::min()),
              QStringLiteral("-9,223,372,036,854,775,808"));
}
