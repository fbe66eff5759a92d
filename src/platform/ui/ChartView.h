// A chart beside a summary grid: shows the bars or the pie of a ChartData, hidden while there is
// nothing to draw.
#pragma once

#include "platform/Report.h"

#include <QChartView>

namespace velmora {

class ChartView : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    using QChartView::setChart;
    // Replaces the chart; empty data clears it and hides the view.
    void setChart(const ChartData& data);
    const ChartData& data() const { return m_data; }

private:
    ChartData m_data;
};

}  // namespace velmora
