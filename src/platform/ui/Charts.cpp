#include "Charts.h"

#include <QApplication>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Labels longer than this do not stand under a bar without being cut short.
constexpr int kUprightLabelLength = 10;
// Slices thinner than this share of the pie have no room for their share written on them.
constexpr double kLabelledSliceShare = 0.05;

QString valueText(double v) {
    return QString::number(v, 'g', 12);
}

QString labelAt(const ChartData& data, qsizetype i) {
    return i < data.labels.size() ? data.labels[i] : QString();
}

// A category axis keeps one category per distinct text, so labels that repeat (or are empty)
// would merge their bars; trailing blanks keep them apart without changing what is read.
QStringList distinctLabels(const ChartData& data) {
    QStringList out;
    for (qsizetype i = 0; i < data.values.size(); ++i) {
        QString label = labelAt(data, i);
        while (label.isEmpty() || out.contains(label))
            label += QLatin1Char(' ');
        out << label;
    }
    return out;
}

// A step of 1, 2 or 5 times a power of ten giving about five ticks; whole numbers step by whole
// numbers, so a count axis never shows the same number twice.
double tickStep(double span, bool whole) {
    if (span <= 0)
        return 1;
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) {
            step = m * power;
            break;
        }
    return whole ? std::max(1.0, std::round(step)) : step;
}

// Bars are laid sideways when a label is too long to stand under its bar.
bool barsSideways(const ChartData& data) {
    return std::any_of(data.labels.begin(), data.labels.end(),
                       [](const QString& l) { return l.size() > kUprightLabelLength; });
}

void addBars(QChart& chart, const ChartData& data, const QFont& labelFont) {
    const bool sideways = barsSideways(data);
    // Sideways bars stand from the bottom up; fed the other way round they read from the top
    // down in the order of the data.
    QVector<double> values = data.values;
    QStringList labels = distinctLabels(data);
    if (sideways) {
        std::reverse(values.begin(), values.end());
        std::reverse(labels.begin(), labels.end());
    }
    auto* set = new QBarSet(data.title);
    for (double v : values)
        *set << v;
    set->setLabelFont(labelFont);
    set->setLabelColor(Qt::black);
    set->setColor(QColor(0x4a, 0x7e, 0xbb));
    QAbstractBarSeries* series =
        sideways ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart.addSeries(series);

    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setLabelsFont(labelFont);

    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const bool whole =
        std::all_of(values.begin(), values.end(), [](double v) { return v == std::floor(v); });
    const double low = std::min(0.0, *lowest);
    // Room beyond the longest bar for its value.
    const double high = std::max(*highest * 1.2, low + (whole ? 1.0 : 0.1));
    const double step = tickStep(high - low, whole);
    auto* scale = new QValueAxis;
    scale->setRange(std::floor(low / step) * step, std::ceil(high / step) * step);
    scale->setTickType(QValueAxis::TicksDynamic);
    scale->setTickAnchor(0);
    scale->setTickInterval(step);
    scale->setLabelFormat(whole ? QStringLiteral("%d") : QStringLiteral("%g"));
    scale->setLabelsFont(labelFont);

    chart.addAxis(categories, sideways ? Qt::AlignLeft : Qt::AlignBottom);
    chart.addAxis(scale, sideways ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(scale);
    chart.legend()->hide();
}

void addPie(QChart& chart, const ChartData& data, const QFont& labelFont) {
    double total = 0;
    for (double v : data.values)
        total += std::max(0.0, v);
    auto* series = new QPieSeries;
    series->setPieSize(0.8);
    QStringList named;
    for (qsizetype i = 0; i < data.values.size(); ++i) {
        const double v = std::max(0.0, data.values[i]);
        const double share = total > 0 ? v / total : 0;
        const QString percent = QString::number(share * 100, 'f', 1) + QLatin1Char('%');
        QPieSlice* slice = series->append(percent, v);
        slice->setLabelFont(labelFont);
        slice->setLabelVisible(share >= kLabelledSliceShare);
        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        slice->setLabelColor(Qt::white);
        slice->setBorderColor(Qt::white);
        named << QStringLiteral("%1  %2").arg(labelAt(data, i), valueText(v));
    }
    chart.addSeries(series);
    // The legend names every slice, the thin ones too, with its value; the slice shows its share.
    QLegend* legend = chart.legend();
    legend->setAlignment(Qt::AlignRight);
    const QList<QLegendMarker*> markers = legend->markers(series);
    const QFontMetricsF metrics(labelFont);
    double widest = 0;
    for (qsizetype i = 0; i < markers.size() && i < named.size(); ++i) {
        markers[i]->setLabel(named[i]);
        widest = std::max(widest, metrics.horizontalAdvance(named[i]));
    }
    // Room for the whole names where the chart has it; Qt Charts would cut them short.
    legend->setMinimumWidth(widest + 3 * metrics.height());
    legend->setPreferredWidth(widest + 3 * metrics.height());
    legend->show();
}

}  // namespace

std::unique_ptr<QChart> makeChart(const ChartData& data, const ChartLook& look) {
    auto chart = std::make_unique<QChart>();
    QFont titleFont(look.family);
    titleFont.setPixelSize(look.titlePixels);
    titleFont.setBold(true);
    QFont labelFont(look.family);
    labelFont.setPixelSize(look.labelPixels);
    chart->setTitle(data.title);
    chart->setTitleFont(titleFont);
    chart->legend()->setFont(labelFont);
    // Drawn at once: a chart that grows into place is not there when it is printed or grabbed.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    if (data.isEmpty()) {
        chart->legend()->hide();
        return chart;
    }
    if (data.kind == ChartData::Kind::Pie)
        addPie(*chart, data, labelFont);
    else
        addBars(*chart, data, labelFont);
    return chart;
}

void paintChart(QPainter& painter, const QRectF& target, const QSizeF& millimetres,
                const ChartData& data) {
    // The chart is laid out at about 100 dots an inch and scaled into the target; its type is
    // sized in those dots, 12 pt labels and a 14 pt title of the printed Thai face.
    constexpr double dotsPerMm = 4.0;
    constexpr double dotsPerPoint = dotsPerMm * 25.4 / 72.0;
    ChartLook look;
    look.family = QStringLiteral("Laksaman");
    look.titlePixels = int(14 * dotsPerPoint + 0.5);
    look.labelPixels = int(12 * dotsPerPoint + 0.5);
    const QRectF laidOut(QPointF(0, 0), millimetres * dotsPerMm);
    if (laidOut.isEmpty() || target.isEmpty())
        return;
    // Charts are graphics widgets: a program without widgets (a command-line tool) prints the
    // report without them rather than failing.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;

    QGraphicsScene scene;
    QChart* chart = makeChart(data, look).release();
    scene.addItem(chart);  // the scene owns it from here
    chart->setBackgroundPen(Qt::NoPen);
    chart->setGeometry(laidOut);
    if (chart->layout())
        chart->layout()->activate();
    scene.setSceneRect(laidOut);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, target, laidOut, Qt::IgnoreAspectRatio);
    painter.restore();
}

}  // namespace velmora
