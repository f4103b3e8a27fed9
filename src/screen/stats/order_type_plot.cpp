// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/stats/order_type_plot.h"

#include "constants/app_colors.h"
#include "screen/stats/bar_top_labels.h"
#include "stats/day_figures.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QLegend>
#include <QValueAxis>

// Draws a bar for each order type at its median ticket time, with the number of tickets written
// above it. setFigures() fills three lists in one pass, so that a bar, its category and its count
// share an index. The axis is fitted before the counts are shown, because their places depend on
// its range.
OrderTypePlot::OrderTypePlot(QWidget *parent)
    : PlotView(QStringLiteral("orderTypePlot"), tr("Median ticket time by order type"), parent)
    , m_medians(new QBarSet(tr("Median")))
    , m_types(new QBarCategoryAxis)
    , m_axis(new QValueAxis)
{
    m_medians->setColor(AppColors::brandMark);
    m_medians->setBorderColor(AppColors::brandMark);
    auto *series = new QBarSeries;
    series->append(m_medians);
    series->setBarWidth(0.55);
    m_axis->setLabelFormat(minutesFormat());
    addAxes(m_types, m_axis, {series});
    chart()->legend()->hide();
    m_counts = new BarTopLabels(chart(), series);
}

void OrderTypePlot::setFigures(const DayFigures &figures)
{
    QStringList types;
    QList<qreal> medians;
    QStringList counts;
    for (const DayFigures::OrderType &type : figures.byOrderType) {
        // Looked up in the "ServiceStatistics" context, not the plot's own. A label without a
        // translation comes back unchanged.
        types.append(QCoreApplication::translate("ServiceStatistics", type.label.toUtf8().constData()));
        medians.append(minutes(type.times.medianSeconds));
        // One ticket has its own text, because without a loaded translation %n only puts in the
        // number and picks no singular.
        counts.append(type.times.count == 1 ? tr("1 ticket") : tr("%n tickets", "", int(type.times.count)));
    }
    setValues(m_medians, medians);
    m_types->clear();
    m_types->append(types);
    // Room above the tallest bar for its count.
    fitFromZero(m_axis, highest(medians) * 1.2);
    m_counts->show(medians, counts);
}

QStringList OrderTypePlot::orderTypes() const
{
    return m_types->categories();
}

QList<qreal> OrderTypePlot::medianMinutes() const
{
    return valuesOf(m_medians);
}

QStringList OrderTypePlot::countTexts() const
{
    return m_counts->texts();
}
