// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/stats/plot_view.h"

class QBarCategoryAxis;
class QLineSeries;
struct DayFigures;

// Two lines over the hours of the day: the median and the 90th percentile time of
// the tickets that finished in each hour, in minutes, with the kitchen's "late
// after" level as a dashed line. Hours without tickets have no point.
class HourlyTimePlot : public PlotView
{
    Q_OBJECT

public:
    explicit HourlyTimePlot(QWidget *parent = nullptr);

    void setFigures(const DayFigures &figures, qint64 lateAfterSeconds);

    QLineSeries *medianLine() const { return m_median; }
    QLineSeries *p90Line() const { return m_p90; }
    QLineSeries *lateLine() const { return m_late; }
    QStringList hours() const;

private:
    QLineSeries *m_median;
    QLineSeries *m_p90;
    QLineSeries *m_late;
    QBarCategoryAxis *m_hours;
    QValueAxis *m_axis;
};
