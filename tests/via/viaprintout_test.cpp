// The printed VIA form: its placed texts against a golden file, the marks of the cervix diagram
// on the printed circle, the form of a screening that is gone, and one A4 page whatever the
// length of its values.
#include "golden.h"
#include "platform/SqlQuery.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ScreenRegistry.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"
#include "via/Screens.h"
#include "via/ViaFormPrintout.h"
#include "via/ui/ViaPrintScreens.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr double k = ViaFormPrintout::kMmPerUnit;
const QString kTrNo = QStringLiteral("12345-1-00000031");

const QStringList kEmblemsAndLegend = {":/pictures/programme.svg", ":/pictures/laboratory.svg",
                                       ":/pictures/mark-scj.svg",  ":/pictures/mark-white.svg",
                                       ":/pictures/mark-hole.svg", ":/pictures/mark-cancer.svg"};

QString rectText(const QRectF& r) {
    return QStringLiteral("(%1, %2) %3 x %4")
        .arg(r.left(), 0, 'f', 2)
        .arg(r.top(), 0, 'f', 2)
        .arg(r.width(), 0, 'f', 2)
        .arg(r.height(), 0, 'f', 2);
}

// One page inside the margins (8 top and bottom, 10 left, 5 right) with nothing overlapping:
// no text runs into another or past its box, and no text lies on the circle.
void expectOnePageUncluttered(const ReportLayout& layout) {
    ASSERT_EQ(layout.pageCount(), 1);
    const PageSetup& ps = layout.pageSetup();
    EXPECT_EQ(ps.top, 8);
    EXPECT_EQ(ps.bottom, 8);
    EXPECT_EQ(ps.left, 10);
    EXPECT_EQ(ps.right, 5);
    const QRectF inside(10, 8, 195, 281);
    const ReportLayout::Page& page = layout.page(0);
    auto within = [&inside](const QRectF& r) {
        return r.adjusted(1e-6, 1e-6, -1e-6, -1e-6).intersected(inside) ==
               r.adjusted(1e-6, 1e-6, -1e-6, -1e-6);
    };
    for (const ReportLayout::Text& t : page.texts) {
        SCOPED_TRACE(t.shown.toStdString() + " " + rectText(t.rect).toStdString());
        EXPECT_TRUE(within(t.rect));
        // A text that stays on one line must fit its box: laid out to wrap in the same width
        // it would need a second line if it ran past the box.
        if (!t.source.wrap) {
            ReportText wrapped = t.source;
            wrapped.wrap = true;
            ReportText oneLine = wrapped;
            oneLine.text = QStringLiteral("ก");
            EXPECT_LE(measuredTextHeight(wrapped), measuredTextHeight(oneLine) + 1e-6);
        }
    }
    for (const ReportLayout::Picture& p : page.pictures)
        EXPECT_TRUE(within(p.rect))
            << p.resource.toStdString() << " " << rectText(p.rect).toStdString();
    ASSERT_EQ(page.ellipses.size(), 1);
    const QRectF circle = page.ellipses[0].rect;
    EXPECT_TRUE(within(circle));
    for (qsizetype i = 0; i < page.texts.size(); ++i) {
        const QRectF a = page.texts[i].rect.adjusted(0.01, 0.01, -0.01, -0.01);
        EXPECT_FALSE(a.intersects(circle)) << page.texts[i].shown.toStdString();
        for (qsizetype j = i + 1; j < page.texts.size(); ++j)
            EXPECT_FALSE(a.intersects(page.texts[j].rect))
                << page.texts[i].shown.toStdString() << " "
                << rectText(page.texts[i].rect).toStdString() << " / "
                << page.texts[j].shown.toStdString() << " "
                << rectText(page.texts[j].rect).toStdString();
    }
}

// The printed marks after the emblems and the legend, each as its picture and its box.
QStringList marksOf(const ReportLayout& layout) {
    const ReportLayout::Page& page = layout.page(0);
    QStringList out;
    for (qsizetype i = kEmblemsAndLegend.size(); i < page.pictures.size(); ++i)
        out << page.pictures[i].resource + QStringLiteral(" ") + rectText(page.pictures[i].rect);
    return out;
}

// A mark's expected box on the paper, from its box on the 200-unit plate (worked by hand from
// the diagram rule) moved onto the circle: left = circle's left + left - 20, the same for top.
QString markAt(const QRectF& circle, const char* picture, int left, int top, int width,
               int height) {
    return QString::fromLatin1(picture) + QStringLiteral(" ") +
           rectText(QRectF(circle.left() + (left - 20) * k, circle.top() + (top - 20) * k,
                           width * k, height * k));
}

class ViaPrintout : public ::testing::Test {
protected:
    ViaPrintout() {
        t.setUpSite();
        insertRow(t.db(), "via_tran",
                  {{"TR_NO", kTrNo},
                   {"VIA_NO", "V67-0042"},
                   {"TR_DATE", "2024-06-03"},
                   {"HOSPITAL_CODE", "12345"},
                   {"HOSPITAL_NAME", "รพ.สต.บ้านสวน"},
                   {"TITLE_CODE", "02"},
                   {"TITLE_NAME", "นาง"},
                   {"FIRST_NAME", "พรรณิภา"},
                   {"LAST_NAME", "ศรีสุวรรณ"},
                   {"ID_NO", "3500000000019"},
                   {"BIRTH_DAY", "5"},
                   {"BIRTH_MONTH", "3"},
                   {"BIRTH_YEAR", "2520"},
                   {"BIRTH_STRING", "5 มี.ค. 2520"},
                   {"AGE", 47},
                   {"ADDRESS", "12/3"},
                   {"MOO_NO", "5"},
                   {"AREA_CODE", "500101"},
                   {"TEL_NO", "053-123456"},
                   {"VIA_STATUS", "2"},
                   {"PV_RESULT", "2"},
                   {"DBT_CANCER", "2"},
                   {"SCJ_SEEN", "2"},
                   {"PAP_DATE", "2024-06-04"},
                   // The entry form's example of an abnormal finding.
                   {"IMG_L_SCJ", 3},
                   {"IMG_W_SCJ", 0},
                   {"IMG_T_SCJ", 8},
                   {"IMG_L_WHITE", 2},
                   {"IMG_W_WHITE", 5},
                   {"IMG_T_WHITE", 5},
                   {"IMG_L_HOLE", 9},
                   {"IMG_W_HOLE", 1},
                   {"IMG_T_HOLE", 3},
                   {"IMG_L_CANCER", 6},
                   {"IMG_W_CANCER", 3},
                   {"IMG_T_CANCER", 5},
                   {"VIA_RESULT", "2"},
                   {"CRYO_STATE", "3"},
                   {"CRYO_DATE", "2024-06-17"},
                   {"REMARK", "ตกขาวปนเลือด นัดจี้เย็นหลังหมดประจำเดือน"},
                   {"VIA_SUM", "3"},
                   {"REFER_TO_HOS", "H1"},
                   {"REFER_TO_HOS_NAME", "โรงพยาบาลนครพิงค์"},
                   {"REFER_REASON_A", "3"},
                   {"REFER_OTH_GYN", "มีก้อนที่ปีกมดลูกด้านขวา"},
                   {"REFER_REASON_B", "2"},
                   {"REFER_OTH_NON_GYN", "ความดันโลหิตสูง"},
                   {"PERFORM_CODE", "P1"},
                   {"PERFORM_NAME", "สมใจ รักงาน"},
                   {"PERFORM_POS", "1"},
                   {"PAP_REPORT_DATE", "2024-06-20"},
                   {"PAP_OF_VIA", "2"}});
    }

    void set(const char* column, const QVariant& value) {
        SqlQuery(t.db(), QStringLiteral("UPDATE via_tran SET %1 = ?").arg(column))
            .bind(value)
            .exec();
    }

    ReportLayout layout(const QString& trNo = kTrNo) {
        return ReportLayout::of(ViaFormPrintout::build(t.dm(), trNo));
    }

    TestDb t;
};

TEST_F(ViaPrintout, AFullScreeningPrintsEveryValueOnOnePage) {
    const ReportLayout l = layout();
    expectOnePageUncluttered(l);
    // The birth date prints from the split date the entry form keeps, even with BIRTH_DATE set.
    set("BIRTH_DATE", "1977-03-06");
    expectGolden(layout().texts(), "via_form_full.txt");
}

TEST_F(ViaPrintout, MarksSitOnTheCircleByTheClockRule) {
    const ReportLayout l = layout();
    const QRectF circle = l.page(0).ellipses.value(0).rect;
    EXPECT_NEAR(circle.width(), 165 * 0.2646, 0.01);
    EXPECT_NEAR(circle.height(), circle.width(), 1e-9);
    EXPECT_EQ(l.pagePictures(0).mid(0, kEmblemsAndLegend.size()), kEmblemsAndLegend);
    // Plate boxes of the example: SCJ 3, 0, 8; lesion 2, 5, 5; os 9, 1, 3; suspicious 6, 3, 5.
    EXPECT_EQ(marksOf(l),
              QStringList({markAt(circle, ":/pictures/mark-scj.svg", 20, 56, 161, 88),
                           markAt(circle, ":/pictures/mark-white.svg", 105, 39, 71, 63),
                           markAt(circle, ":/pictures/mark-hole.svg", 85, 92, 11, 17),
                           markAt(circle, ":/pictures/mark-cancer.svg", 84, 114, 33, 32)}));

    // Size 0 leaves the lesion out though its clock and distance are set; stored fractions are
    // read as whole numbers, halves to the even one: the os at distance 1.4, size 3.5 is the os
    // at 1, size 4; a suspicious area of size 0.4 is size 0.
    set("IMG_T_WHITE", 0);
    set("IMG_W_HOLE", 1.4);
    set("IMG_T_HOLE", 3.5);
    set("IMG_T_CANCER", 0.4);
    EXPECT_EQ(marksOf(layout()),
              QStringList({markAt(circle, ":/pictures/mark-scj.svg", 20, 56, 161, 88),
                           markAt(circle, ":/pictures/mark-hole.svg", 82, 87, 17, 27)}));
}

TEST_F(ViaPrintout, AScreeningThatIsGonePrintsTheEmptyFormWithANote) {
    const ReportLayout l = layout(QStringLiteral("NO-SUCH"));
    expectOnePageUncluttered(l);
    QStringList texts = l.texts();
    EXPECT_EQ(texts.removeAll("ไม่พบข้อมูลการคัดกรองด้วยวิธี VIA เลขที่ NO-SUCH"), 1);
    // Every label of the full form and none of its values (the texts that wrap).
    QStringList labels;
    const ReportLayout full = layout();
    for (const ReportLayout::Text& t : full.page(0).texts)
        if (!t.source.wrap)
            labels << t.shown;
    EXPECT_EQ(texts.join('\n').toStdString(), labels.join('\n').toStdString());
    EXPECT_EQ(l.pagePictures(0), kEmblemsAndLegend);
}

TEST_F(ViaPrintout, LongValuesWrapInsideTheirBoxesAndTheFormStaysOnePage) {
    // Every text column at its full width, in Thai words that wrap.
    const auto fill = [](int width) {
        QString s;
        while (s.size() < width)
            s += QStringLiteral("ศรีสุวรรณวงศ์ ");
        return s.left(width).trimmed();
    };
    for (const auto& [column, width] : {std::pair{"VIA_NO", 20},
                                        {"HOSPITAL_NAME", 100},
                                        {"TITLE_NAME", 20},
                                        {"FIRST_NAME", 50},
                                        {"LAST_NAME", 50},
                                        {"BIRTH_STRING", 20},
                                        {"ADDRESS", 60},
                                        {"TEL_NO", 30},
                                        {"REMARK", 200},
                                        {"REFER_TO_HOS_NAME", 100},
                                        {"REFER_OTH_GYN", 100},
                                        {"REFER_OTH_NON_GYN", 100},
                                        {"PERFORM_NAME", 50}})
        set(column, fill(width));
    const ReportLayout l = layout();
    expectOnePageUncluttered(l);

    // Nothing is cut: every value prints whole, the name in several lines inside its box.
    const QString name = fill(20) + fill(50) + " " + fill(50);
    bool found = false;
    for (const PlacedText& p : l.placedTexts())
        if (p.text == name) {
            found = true;
            EXPECT_LE(p.rect.right(), 10 + 32 + 120 + 1e-6);
            EXPECT_GT(p.rect.height(), 6.2);
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(l.texts().contains(fill(200)));
}

// The entry form's print command opens the preview of its screening by name.
TEST_F(ViaPrintout, PrintViaFormOpensThePreviewOfTheScreening) {
    registerViaPrintScreens();
    ScriptedInteraction ui;
    QString title;
    int pages = 0;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        title = preview->windowTitle();
        pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
        preview->reject();
    });
    EXPECT_TRUE(ScreenRegistry::open<screens::PrintViaForm>({nullptr, t.dm(), ui}, {kTrNo}));
    EXPECT_TRUE(title.endsWith(kTrNo)) << title.toStdString();
    EXPECT_EQ(pages, 1);
}

}  // namespace
