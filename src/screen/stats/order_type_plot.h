// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/stats/plot_view.h"

class BarTopLabels;
class QBarCategoryAxis;
class QBarSet;
struct DayFigures;

// Bars: the median ticket time of each order type, in minutes, with the number of
// tickets above each bar.
class OrderTypePlot : public PlotView
{
    Q_OBJECT

public:
    explicit OrderTypePlot(QWidget *parent = nullptr);

    void setFigures(const DayFigures &figures);

    QStringList orderTypes() const;
    QList<qreal> medianMinutes() const;
    QStringList countTexts() const;

private:
    QBarSet *m_medians;
    QBarCategoryAxis *m_types;
    QValueAxis *m_axis;
    BarTopLabels *m_counts;
};
