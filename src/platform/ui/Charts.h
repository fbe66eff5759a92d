// Qt Charts pictures of a ChartData: the one place that turns report data into a chart, for the
// screens' chart view and for printing a chart into a page.
#pragma once

#include "platform/Report.h"

#include <QFont>
#include <QRectF>
#include <memory>

class QChart;
class QPainter;

namespace velmora {

// Type sizes in pixels of the chart's own drawing, so that a chart rendered onto a printer or a
// PDF keeps the proportions it was laid out with (point sizes would follow the device instead).
struct ChartLook {
    QString family;
    int titlePixels = 18;
    int labelPixels = 14;
};

// Bars with their values (laid sideways when the labels are long, so that Thai labels are not
// cut short), or a pie whose slices carry label and value. Empty data gives a chart with its
// title and no series.
std::unique_ptr<QChart> makeChart(const ChartData& data, const ChartLook& look);

// Paints the chart of `data` into `target`, a rectangle in the painter's current coordinates,
// with the printed Thai type. `millimetres` is the target's size on paper, which fixes the type
// size, so a chart prints alike on the preview, a printer and a PDF.
void paintChart(QPainter& painter, const QRectF& target, const QSizeF& millimetres,
                const ChartData& data);

}  // namespace velmora
