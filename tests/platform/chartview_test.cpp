// The chart beside a summary grid: the series it shows for bar and pie data, and nothing for none.
#include "platform/ui/ChartView.h"
#include "platform/ui/Charts.h"

#include <gtest/gtest.h>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>

using namespace velmora;

namespace {

// Builds chart data with one fixed title, so every case can check the shown title against the same
// string; the kind, labels and values pass through unchanged.
ChartData chartOf(ChartData::Kind kind, const QStringList& labels, const QVector<double>& values) {
    ChartData c;
    c.kind = kind;
    c.title = QStringLiteral("จำนวนผู้รับบริการ");
    c.labels = labels;
    c.values = values;
    return c;
}

// Returns the categories of the first bar-category axis on the chart. A chart with no such axis,
// such as a pie or an empty chart, gives an empty list.
QStringList categoriesOf(QChart* chart) {
    for (QAbstractAxis* axis : chart->axes())
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
            return categories->categories();
    return {};
}

}  // namespace

// The same view is reused for every case, so each setChart must replace the previous series rather
// than add to it; the single-series assertion checks that.
TEST(ChartView, ShowsABarForEachValueWithItsLabel) {
    const QStringList months = {QStringLiteral("ม.ค. 2569"), QStringLiteral("ก.พ. 2569"),
                                QStringLiteral("มี.ค. 2569")};
    const QStringList categories = {QStringLiteral("Negative for intraepithelial lesion"),
                                    QStringLiteral("Epithelial cell abnormality"),
                                    QStringLiteral("Other")};
    // Long labels are expected from the bottom up. Given top down as 40, 3, 1, the bar set holds
    // 1, 3, 40.
    QStringList upwards = categories;
    std::reverse(upwards.begin(), upwards.end());
    // In the third case, the second copy of the repeated label gains one trailing space and the
    // empty label becomes a single space, so all three labels differ.
    struct Case {
        const char* name;
        QStringList labels;
        QVector<double> values;
        // As the axis holds them, from its origin: sideways bars are held from the bottom up,
        // so that they read from the top down in the order given.
        QStringList shownLabels;
        QVector<double> shownValues;
        // Whether the series must be a QHorizontalBarSeries; only the long-label case expects it.
        bool sideways;
    } cases[] = {
        {"short labels stand under their bars", months, {12, 0, 7}, months, {12, 0, 7}, false},
        {"long labels lay the bars sideways", categories, {40, 3, 1}, upwards, {1, 3, 40}, true},
        // Repeated or empty labels would merge bars on a category axis.
        {"repeated labels keep a bar each",
         {QStringLiteral("ไม่ระบุ"), QStringLiteral("ไม่ระบุ"), QString()},
         {1, 2, 3},
         {QStringLiteral("ไม่ระบุ"), QStringLiteral("ไม่ระบุ "), QStringLiteral(" ")},
         {1, 2, 3},
         false},
    };
    // A parent that is never shown lets isVisibleTo report whether setChart itself shows or hides
    // the view.
    QWidget parent;
    ChartView view(&parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.setChart(chartOf(ChartData::Kind::Bar, c.labels, c.values));
        EXPECT_TRUE(view.isVisibleTo(&parent));
        EXPECT_EQ(view.chart()->title(), QStringLiteral("จำนวนผู้รับบริการ"));
        // This is asserted rather than expected, because the next line indexes the first series.
        ASSERT_EQ(view.chart()->series().size(), 1);
        auto* bars = qobject_cast<QAbstractBarSeries*>(view.chart()->series()[0]);
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(qobject_cast<QHorizontalBarSeries*>(bars) != nullptr, c.sideways);
        // All values go into one bar set, read back below in the order the set holds them.
        ASSERT_EQ(bars->count(), 1);
        QVector<double> shown;
        for (int i = 0; i < bars->barSets()[0]->count(); ++i)
            shown << bars->barSets()[0]->at(i);
        EXPECT_EQ(shown, c.shownValues);
        EXPECT_TRUE(bars->isLabelsVisible());
        EXPECT_EQ(categoriesOf(view.chart()), c.shownLabels);
    }
}

// The pie total is 100, so each slice's share equals its value: 90 gives "90.0%".
TEST(ChartView, ShowsASliceForEachValueAndHidesWithoutData) {
    QWidget parent;
    ChartView view(&parent);
    EXPECT_FALSE(view.isVisibleTo(&parent)) << "nothing to show yet";

    view.setChart(chartOf(
        ChartData::Kind::Pie,
        {QStringLiteral("เพียงพอ"), QStringLiteral("ไม่เพียงพอ"), QStringLiteral("น้อย")}, {90, 9, 1}));
    EXPECT_TRUE(view.isVisibleTo(&parent));
    ASSERT_EQ(view.chart()->series().size(), 1);
    auto* pie = qobject_cast<QPieSeries*>(view.chart()->series()[0]);
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 3);
    const QList<QPieSlice*> slices = pie->slices();
    EXPECT_DOUBLE_EQ(slices[1]->value(), 9);
    // Each slice shows its share when there is room on it; the legend names every one.
    EXPECT_EQ(slices[0]->label(), QStringLiteral("90.0%"));
    EXPECT_EQ(slices[1]->label(), QStringLiteral("9.0%"));
    EXPECT_TRUE(slices[0]->isLabelVisible());
    EXPECT_TRUE(slices[1]->isLabelVisible());
    // Only the smallest slice, at 1%, is expected to have its label hidden.
    EXPECT_FALSE(slices[2]->isLabelVisible());
    // Legend entries come from the pie's markers. Each is the label, two spaces, then the raw
    // value without a percent sign.
    QStringList legend;
    for (QLegendMarker* marker : view.chart()->legend()->markers(pie))
        legend << marker->label();
    EXPECT_EQ(legend, (QStringList{QStringLiteral("เพียงพอ  90"), QStringLiteral("ไม่เพียงพอ  9"),
                                   QStringLiteral("น้อย  1")}));
    EXPECT_TRUE(view.chart()->legend()->isVisible());

    // Empty chart data must hide the view and also clear the pie's series.
    view.setChart(ChartData{});
    EXPECT_FALSE(view.isVisibleTo(&parent));
    EXPECT_TRUE(view.chart()->series().isEmpty());
}
