// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/stats/plot_view.h"

#include "constants/app_colors.h"
#include "custom_widgets/text_style.h"
#include "custom_widgets/theme_recolour.h"

#include <QAbstractAxis>
#include <QAbstractBarSeries>
#include <QAbstractSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

// Made before the view, so that the view never makes (and, given another chart,
// abandons) a default one of its own.
QChart *PlotView::newChart(const QString &title)
{
    auto *plot = new QChart;
    plot->setAnimationOptions(QChart::NoAnimation);
    plot->setBackgroundBrush(AppColors::white);
    plot->setBackgroundRoundness(0);
    plot->setDropShadowEnabled(false);
    plot->setMargins(QMargins(8, 4, 8, 4));
    plot->setTitle(title);
    plot->setTitleFont(normalTextStyle({.fontSize = 17, .fontWeight = 600}).font());
    plot->setTitleBrush(AppColors::black);
    plot->legend()->setFont(normalTextStyle({.fontSize = 13}).font());
    plot->legend()->setLabelColor(AppColors::iconGrey);
    plot->legend()->setAlignment(Qt::AlignBottom);
    return plot;
}

// The view takes ownership of the chart. The colours set by newChart() and addAxes() are those of
// the light theme, and event() replaces them when the theme changes.
PlotView::PlotView(const QString &objectName, const QString &title, QWidget *parent)
    : QChartView(newChart(title), parent)
{
    setObjectName(objectName);
    setAccessibleName(title);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
}

// Recolours the chart on a theme change and passes every event on to QChartView. Each colour is
// worked out from its light-theme value, not from the one on show, so repeated changes of theme do
// not build on each other.
bool PlotView::event(QEvent *event)
{
    if (event->type() == ThemeRecolour::changedEvent()) {
        const auto ink = [this](const QColor &light) { return ThemeRecolour::ink(this, light); };
        const auto fill = [this](const QColor &light) { return ThemeRecolour::fill(this, light); };
        chart()->setBackgroundBrush(fill(AppColors::white));
        chart()->setTitleBrush(ink(AppColors::black));
        chart()->legend()->setLabelColor(ink(AppColors::iconGrey));
        const ThemePalette theme = ThemeRecolour::paletteOf(this);
        for (QAbstractAxis *axis : chart()->axes()) {
            axis->setLabelsColor(ink(AppColors::iconGrey));
            axis->setLinePenColor(fill(AppColors::dividerColor));
            // The light theme has a grid colour of its own here, while the others take the
            // palette's divider.
            axis->setGridLineColor(theme.name == ThemeName::Light ? gridColor : theme.itemDivider);
        }
        // The numbers over the bars: the bar sets' own, and those laid over them.
        for (QAbstractSeries *series : chart()->series()) {
            if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
                for (QBarSet *set : bars->barSets())
                    set->setLabelColor(ink(AppColors::black));
            }
        }
        // Reaches the texts that BarTopLabels lays over the bars, which are direct children of the
        // chart. Graphics items are not QObjects, hence the dynamic_cast.
        for (QGraphicsItem *item : chart()->childItems()) {
            if (auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(item))
                text->setBrush(ink(AppColors::black));
        }
    }
    return QChartView::event(event);
}

void PlotView::addAxes(QAbstractAxis *bottom, QAbstractAxis *left, const QList<QAbstractSeries *> &series)
{
    // The order matters: attachAxis() needs both the series and the axis to be in the chart
    // already. The chart takes ownership of both.
    for (QAbstractSeries *one : series)
        chart()->addSeries(one);
    for (const auto &[axis, alignment] : {std::pair{bottom, Qt::AlignBottom}, std::pair{left, Qt::AlignLeft}}) {
        axis->setLabelsFont(normalTextStyle({.fontSize = 12}).font());
        axis->setLabelsColor(AppColors::iconGrey);
        axis->setLinePenColor(AppColors::dividerColor);
        axis->setGridLineColor(gridColor);
        axis->setMinorGridLineVisible(false);
        chart()->addAxis(axis, alignment);
        for (QAbstractSeries *one : series)
            one->attachAxis(axis);
    }
}

// Chooses a step so that at most four of them reach `highest`. For 23 the wanted step is 5.75; 1,
// 2 and 5 are too small, so the step is 10 and the axis runs from 0 to 30 with four ticks.
void PlotView::fitFromZero(QValueAxis *axis, double highest, double smallestStep)
{
    // Few labels: the plots are short on a small kitchen screen.
    constexpr int mostSteps = 4;
    // `smallestStep` must be above zero: it keeps the logarithm below defined when `highest` is 0.
    const double wanted = std::max(highest, smallestStep) / mostSteps;
    // The first of 1, 2, 5, 10 times a power of ten that is wide enough.
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= wanted)
            break;
    }
    // For a highest value of 2 the step found is 0.5, which whole-number labels would round to
    // repeated figures. It is raised to 1 here.
    step = std::max(step, smallestStep);
    // The small subtraction absorbs rounding, so a quotient a hair above 3 still gives three steps
    // and not four. At least one step keeps the range from being empty when `highest` is 0.
    const int steps = std::max(1, int(std::ceil(highest / step - 1e-9)));
    axis->setRange(0, steps * step);
    axis->setTickCount(steps + 1);
}

QString PlotView::minutesFormat()
{
    const QString format = tr("%.0f min", "an axis label: a number of minutes, as printf writes it");
    // The axis hands its format to printf as Latin-1 bytes, which printf reads as UTF-8:
    // it gets the UTF-8 bytes, so that a unit with accents is drawn as written.
    return QString::fromLatin1(format.toUtf8());
}

QString PlotView::hourLabel(int hour)
{
    return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
}

void PlotView::setValues(QBarSet *bars, const QList<qreal> &values)
{
    // Emptied first, because append() adds to the values already there.
    bars->remove(0, bars->count());
    bars->append(values);
}

QList<qreal> PlotView::valuesOf(const QBarSet *bars)
{
    QList<qreal> values;
    for (int i = 0; i < bars->count(); ++i)
        values.append(bars->at(i));
    return values;
}

qreal PlotView::highest(const QList<qreal> &values)
{
    // For an empty list max_element() returns the end, which must not be read.
    return values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend());
}
