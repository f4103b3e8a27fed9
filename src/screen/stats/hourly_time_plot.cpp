// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/stats/hourly_time_plot.h"

#include "constants/app_colors.h"
#include "stats/day_figures.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

namespace {

// Draws the median and the 90th percentile ticket time of each hour as lines, with a dashed level
// across the plot for the time after which a ticket is late. setFigures() refills the three series
// and the hour axis together, then fits the value axis to the highest of them. The x of a point is
// the hour's position in the span, not the hour itself.
QLineSeries *line(const QColor &color, Qt::PenStyle style, bool points)
{
    auto *series = new QLineSeries;
    QPen pen(color, 3, style, Qt::RoundCap, Qt::RoundJoin);
    series->setPen(pen);
    series->setPointsVisible(points);
    return series;
}

} // namespace

HourlyTimePlot::HourlyTimePlot(QWidget *parent)
    : PlotView(QStringLiteral("hourlyTimePlot"), tr("Ticket time per hour"), parent)
    , m_median(line(AppColors::brandMark, Qt::SolidLine, true))
    , m_p90(line(AppColors::servedKotTabColor, Qt::SolidLine, true))
    , m_late(line(AppColors::red, Qt::DashLine, false))
    , m_hours(new QBarCategoryAxis)
    , m_axis(new QValueAxis)
{
    m_median->setName(tr("Median"));
    m_p90->setName(tr("90th percentile"));
    QPen thin = m_late->pen();
    thin.setWidthF(2);
    m_late->setPen(thin);
    m_axis->setLabelFormat(minutesFormat());
    addAxes(m_hours, m_axis, {m_late, m_p90, m_median});
    // Beside the plot rather than under it: the plot keeps its height.
    chart()->legend()->setAlignment(Qt::AlignRight);
}

void HourlyTimePlot::setFigures(const DayFigures &figures, qint64 lateAfterSeconds)
{
    QStringList hours;
    QList<QPointF> median;
    QList<QPointF> p90;
    // Starting from the late level keeps the dashed line in view on a day when all tickets were
    // quicker, or when there were none.
    double highest = minutes(double(lateAfterSeconds));
    if (const auto span = figures.hourSpan()) {
        for (int hour = span->first; hour <= span->second; ++hour) {
            // Taken before the label is appended, so it is the index of this hour's category. In a
            // span from 9 to 12, hour 11 gets 2, even if hour 10 has no point.
            const qreal x = hours.size();
            hours.append(hourLabel(hour));
            const TimeSummary &times = figures.byHour[hour];
            if (times.count == 0)
                continue;
            median.append({x, minutes(times.medianSeconds)});
            p90.append({x, minutes(double(times.p90Seconds))});
            highest = std::max(highest, minutes(double(times.p90Seconds)));
        }
    }
    m_hours->clear();
    m_hours->append(hours);
    m_median->replace(median);
    m_p90->replace(p90);
    // Four hours give a line from -0.5 to 3.5. With no hours the count is taken as 1, so the line
    // still has a length.
    const double late = minutes(double(lateAfterSeconds));
    // Across the whole width: the hour axis runs half a step beyond either end.
    m_late->replace({{-0.5, late}, {qMax(qsizetype(1), hours.size()) - 0.5, late}});
    m_late->setName(tr("Late after %1 min").arg(late, 0, 'g', 3));
    fitFromZero(m_axis, highest * 1.1, 1);
}

QStringList HourlyTimePlot::hours() const
{
    return m_hours->categories();
}
