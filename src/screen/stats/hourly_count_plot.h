// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/stats/plot_view.h"

class QBarCategoryAxis;
class QBarSet;
struct DayFigures;

// Bars: how many tickets finished in each hour of the day, from the first busy hour
// to the last.
class HourlyCountPlot : public PlotView
{
    Q_OBJECT

public:
    explicit HourlyCountPlot(QWidget *parent = nullptr);

    void setFigures(const DayFigures &figures);

    QStringList hours() const;
    QList<qreal> counts() const;

private:
    QBarSet *m_counts;
    QBarCategoryAxis *m_hours;
    QValueAxis *m_axis;
};
