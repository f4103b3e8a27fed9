// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/stats/hourly_count_plot.h"

#include "constants/app_colors.h"
#include "custom_widgets/text_style.h"
#include "stats/day_figures.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QValueAxis>

// Draws a bar for each hour of the span that the day's figures give, with its count printed over
// it. setFigures() fills the bars and the hour labels in step, so that bar i belongs to category
// i, and then fits the value axis to the tallest bar.
HourlyCountPlot::HourlyCountPlot(QWidget *parent)
    : PlotView(QStringLiteral("hourlyCountPlot"), tr("Tickets finished per hour"), parent)
    , m_counts(new QBarSet(tr("Tickets finished")))
    , m_hours(new QBarCategoryAxis)
    , m_axis(new QValueAxis)
{
    m_counts->setColor(AppColors::brandMark);
    m_counts->setBorderColor(AppColors::brandMark);
    m_counts->setLabelColor(AppColors::black);
    m_counts->setLabelFont(normalTextStyle({.fontSize = 12, .fontWeight = 600}).font());
    auto *series = new QBarSeries;
    series->append(m_counts);
    series->setBarWidth(0.7);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    m_axis->setLabelFormat(QStringLiteral("%.0f"));
    addAxes(m_hours, m_axis, {series});
    chart()->legend()->hide();
}

void HourlyCountPlot::setFigures(const DayFigures &figures)
{
    QStringList hours;
    QList<qreal> counts;
    // Without a span both lists stay empty, which clears the plot and leaves the axis at 0 to 1.
    if (const auto span = figures.hourSpan()) {
        // Both ends count: a span of 9 to 11 gives three bars, and an hour without tickets between
        // them keeps its place with a zero.
        for (int hour = span->first; hour <= span->second; ++hour) {
            hours.append(hourLabel(hour));
            counts.append(qreal(figures.byHour[hour].count));
        }
    }
    setValues(m_counts, counts);
    m_hours->clear();
    m_hours->append(hours);
    // Room above the tallest bar for its label.
    fitFromZero(m_axis, highest(counts) * 1.1);
}

QStringList HourlyCountPlot::hours() const
{
    return m_hours->categories();
}

QList<qreal> HourlyCountPlot::counts() const
{
    return valuesOf(m_counts);
}
