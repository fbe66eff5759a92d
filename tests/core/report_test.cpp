// The print engine: pagination with the page header on every page, growing rows, placed texts,
// forms in millimetres, PDF output and printed numbers.
#include "core/errors.h"
#include "core/reportformat.h"
#include "core/ui/reportlayout.h"
#include "core/ui/reportpreview.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QPrintPreviewDialog>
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
    // Header and column heading together take 20 + 8 = 28 mm at the top of every page; the page
    // counts below are worked from that figure.
    r.pageHeader.height = 20;
    r.pageHeader.text(0, 0, 120, 8, QStringLiteral("รายงานทดสอบ"), ReportFont::of(18, true));
    // The page number box spans the whole printable width, which depends on the orientation; the
    // landscape test reads it back as 277 mm.
    r.pageHeader.pageNumber(0, 10, r.page.printableWidth(), 7, QStringLiteral("หน้า : "));
    r.columnHeader.height = 8;
    r.columnHeader.ruleAbove = r.columnHeader.ruleBelow = true;
    r.columnHeader.text(0, 1, 20, 6, QStringLiteral("ลำดับ"));
    r.columnHeader.text(25, 1, 60, 6, QStringLiteral("รายละเอียด"));
    for (int i = 0; i < rows.size(); ++i) {
        // Rows of 8 mm hold a one-line list; wrapping rows leave room for one printed line (a
        // line of Laksaman 14 pt is about 8.2 mm).
        ReportBand& d = r.addDetail(wrapRows ? 10 : 8);
        // Each row places its number text before its row text, so in a page's texts a row's text
        // comes one place after its number.
        d.text(0, 1, 20, 6, QString::number(i + 1));
        if (wrapRows)
            d.wrappedText(25, 1, 60, 9, rows[i]);
        else
            d.text(25, 1, 60, 6, rows[i]);
    }
    r.summary.height = 10;
    // The total uses the integer overload of format_thousands, so 100 rows print as 100 with no
    // decimals.
    r.summary.text(0, 2, 60, 6, QStringLiteral("รวม ") + format_thousands(qint64(rows.size())));
    return r;
}

QStringList numbered(int n) {
    QStringList rows;
    for (int i = 1; i <= n; ++i) rows << QStringLiteral("แถวที่ %1").arg(i);
    return rows;
}

}  // namespace

TEST(ReportLayout, EveryPageRepeatsTheHeaderWithItsNumberAndRowsKeepTheirOrder) {
    const QStringList rows = numbered(100);
    const ReportLayout layout = ReportLayout::of(listReport(rows, PageOrientation::Portrait));
    // 277 mm of printable height, 28 mm of header: 31 rows of 8 mm to a page.
    ASSERT_EQ(layout.pageCount(), 4);

    // Only texts with the row prefix are gathered, so page headers, row numbers and the summary
    // are skipped. Comparing them with rows then proves that no row is lost, repeated or moved
    // across a page break.
    QStringList detailTexts;
    for (int p = 0; p < layout.pageCount(); ++p) {
        const QStringList texts = layout.pageTexts(p);
        ASSERT_GE(texts.size(), 4);
        // The first four texts of every page are the title, the page number counted from 1, and
        // the two column headings.
        EXPECT_EQ(texts.mid(0, 4),
                  (QStringList{QStringLiteral("รายงานทดสอบ"), QStringLiteral("หน้า : %1").arg(p + 1),
                               QStringLiteral("ลำดับ"), QStringLiteral("รายละเอียด")}))
            << "page " << p + 1;
        for (const QString& t : texts.mid(4))
            if (t.startsWith(QStringLiteral("แถวที่")))
                detailTexts << t;
    }
    EXPECT_EQ(detailTexts, rows);
    // Row 31 is the last row that fits on page one: 28 + 31 × 8 = 276 mm of 277, with 1 mm left.
    EXPECT_EQ(layout.pageTexts(0).count(QStringLiteral("แถวที่ 31")), 1);
    // Index 4 on the second page is row 32's number, so index 5 is its text: row 32 opens page
    // two.
    EXPECT_EQ(layout.pageTexts(1).value(4 + 1), QStringLiteral("แถวที่ 32"));
    // The summary is the last text laid out, and it lands on the fourth page (index 3) after rows
    // 94 to 100.
    EXPECT_EQ(layout.texts().last(), QStringLiteral("รวม 100"));
    EXPECT_EQ(layout.placedTexts().last().page, 3);

    // No text runs past the bottom margin.
    for (const PlacedText& t : layout.placedTexts())
        EXPECT_LE(t.rect.bottom(), 297.0 - 10 + 1e-6) << t.text.toStdString();
}

TEST(ReportLayout, LandscapeHoldsFewerRowsToAPageThanPortrait) {
    const QStringList rows = numbered(40);
    const ReportLayout portrait = ReportLayout::of(listReport(rows, PageOrientation::Portrait));
    // In both layouts the title is placed first and the page number second, which is why index 1
    // below is the page number box.
    const ReportLayout landscape = ReportLayout::of(listReport(rows, PageOrientation::Landscape));
    // Portrait holds 31 rows on page one, then the other 9 rows and the summary on page two.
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
    // Returns the rect of the first placed text equal to the given text. A missing text fails the
    // test and yields an empty rect, so the later checks still run.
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
    // A short wrapped text keeps the 9 mm it was given and does not shrink to one line.
    EXPECT_DOUBLE_EQ(shortRow.height(), 9.0);
    EXPECT_GT(longRow.height(), 3 * 8.0);  // at least three lines in 60 mm
    // The next row starts at or below the grown row's bottom, not in its fixed 10 mm slot.
    EXPECT_GE(nextRow.top(), longRow.bottom());
    // The number of the long row stays at the top of its row.
    EXPECT_DOUBLE_EQ(find(QStringLiteral("2")).top(), longRow.top());
}

TEST(ReportLayout, TextsBelowAGrowingTextInOneBandMoveDown) {
    Report r;
    // One 16 mm band holds a wrapped text at the top left, a text to its right, and a text under
    // it at 8 mm.
    ReportBand& d = r.addDetail(16);
    d.wrappedText(0, 1, 30, 6, QStringLiteral("ที่อยู่ยาวมาก บ้านเลขที่ 123 หมู่ที่ 5 ตำบลในเมือง อำเภอเมือง"));
    d.text(40, 1, 30, 6, QStringLiteral("ข้างกัน"));
    d.text(0, 8, 30, 6, QStringLiteral("แถวล่าง"));
    const QVector<PlacedText> placed = ReportLayout::of(r).placedTexts();
    ASSERT_EQ(placed.size(), 3);
    // Placed texts keep band order. The text beside the growing one keeps its top, and only the
    // text under it moves down.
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
    // The 400 mm band cannot fit on any page. It is placed once, on a page of its own after the
    // first, and the next band follows on the third page.
    EXPECT_EQ(layout.pageCount(), 3);
    // The page number prefix has no trailing space, so the number follows it directly.
    EXPECT_EQ(layout.pageTexts(1), (QStringList{QStringLiteral("หน้า :2"), QStringLiteral("ยาว")}));
}

TEST(ReportLayout, FormItemsArePlacedInMillimetresInsideTheMargins) {
    Form form;
    form.page.left = 10;
    form.page.top = 5;
    FormPage& page = form.addPage();
    page.text(20, 30, 50, 6, QStringLiteral("Patient's Name"));
    page.box(100, 30, 4, 4);
    page.line(0, 40, 190, 40);
    form.addPage().text(0, 0, 50, 6, QStringLiteral("หน้าสอง"));
    const ReportLayout layout = ReportLayout::of(form);
    ASSERT_EQ(layout.pageCount(), 2);
    const QVector<PlacedText> placed = layout.placedTexts();
    // Form coordinates count from the top-left corner inside the margins: 20 + 10 across and 30 +
    // 5 down.
    EXPECT_EQ(placed[0].rect, QRectF(30, 35, 50, 6));
    // The box and the line are not placed texts, so index 1 is the second page's text, sitting at
    // the margin corner.
    EXPECT_EQ(placed[1].page, 1);
    EXPECT_EQ(placed[1].rect.topLeft(), QPointF(10, 5));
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
    // Forty portrait rows make two pages (31 rows, then 9 rows and the summary), and the PDF page
    // tree must count the same.
    EXPECT_TRUE(pdf.contains("/Count 2")) << "page tree should hold two pages";
    // The Thai font is embedded.
    EXPECT_TRUE(pdf.contains("Laksaman"));
}

TEST(ReportLayout, AnUnwritablePdfPathRaisesAFileError) {
    const ReportLayout layout =
        ReportLayout::of(listReport(numbered(1), PageOrientation::Portrait));
    // The folder does not exist, and writePdf reports this by throwing FileError.
    EXPECT_THROW(layout.writePdf(QStringLiteral("/nonexistent-folder/x/report.pdf")), FileError);
}

TEST(ReportPreview, OpensOffscreenOnTheReportsPages) {
    QPrinter printer(QPrinter::HighResolution);
    const ReportLayout layout =
        ReportLayout::of(listReport(numbered(40), PageOrientation::Landscape));
    // No parent is given, so the unique_ptr owns the dialog and deletes it.
    std::unique_ptr<QPrintPreviewDialog> dialog(ReportPreview::create(layout, &printer, nullptr));
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("รายงานทดสอบ"));
    // The dialog sets the printer's orientation from the report's landscape page.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    dialog->close();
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
    // The cases expect 2.675 to become 2.68, even though the nearest double lies slightly below
    // 2.675, and 999999.995 to carry into a new thousands group. Both -0.001 and 0.004 round to
    // zero with no minus sign.
    for (const Case& c : cases)
        EXPECT_EQ(format_thousands(c.value, c.decimals), QString::fromLatin1(c.expected))
            << c.value;
    EXPECT_EQ(format_thousands(qint64(1234)), QStringLiteral("1,234"));
    // The most negative qint64 has no positive counterpart; the case checks that all its digits
    // still print.
    EXPECT_EQ(format_thousands(std::numeric_limits<qint64>::min()),
              QStringLiteral("-9,223,372,036,854,775,808"));
}
