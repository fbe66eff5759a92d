#include "ChartView.h"

#include "Charts.h"

#include <QChart>
#include <QFontInfo>

namespace velmora {

ChartView::ChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(320, 240);
    setChart(ChartData{});
}

void ChartView::setChart(const ChartData& data) {
    m_data = data;
    // The screen's Thai face at the size of the screen's text, the title a little larger.
    const QFontInfo shown(font());
    ChartLook look;
    look.family = shown.family();
    look.labelPixels = shown.pixelSize();
    look.titlePixels = shown.pixelSize() * 5 / 4;
    QChart* old = chart();
    QChartView::setChart(makeChart(data, look).release());
    // The view gives the old chart back to its caller rather than deleting it.
    delete old;
    setVisible(!data.isEmpty());
}

}  // namespace velmora
