// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/stats/open_age_plot.h"

#include "constants/app_colors.h"
#include "screen/stats/bar_top_labels.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace {

// Shows how many open tickets fall in each age band, as coloured bars with their counts above. The
// constructor builds the bar sets, the axes and the labels once, and setCounts() then only changes
// values. It keeps the counts in m_shown, from which counts() answers.
struct BandLook
{
    // Source text marked for translation. The constructor passes it through tr(), since this table
    // is filled at program start.
    const char *label;
    QColor color;
};

// Amber for the band just before the timer strips turn red.
const BandLook kBands[OpenTicketAges::bandCount] = {
    {QT_TRANSLATE_NOOP("OpenAgePlot", "Under 5 min"), AppColors::brandMark},
    {QT_TRANSLATE_NOOP("OpenAgePlot", "5–10 min"), AppColors::brandMark},
    {QT_TRANSLATE_NOOP("OpenAgePlot", "10–15 min"), AppColors::amber},
    {QT_TRANSLATE_NOOP("OpenAgePlot", "15+ min"), AppColors::red},
};

} // namespace

OpenAgePlot::OpenAgePlot(QWidget *parent)
    : PlotView(QStringLiteral("openAgePlot"), tr("Open tickets by age, now"), parent)
    , m_axis(new QValueAxis)
{
    auto *series = new QStackedBarSeries;
    series->setBarWidth(0.55);
    auto *bands = new QBarCategoryAxis;
    for (int band = 0; band < OpenTicketAges::bandCount; ++band) {
        bands->append(tr(kBands[band].label));
        m_bands[band] = new QBarSet(tr(kBands[band].label));
        m_bands[band]->setColor(kBands[band].color);
        m_bands[band]->setBorderColor(kBands[band].color);
        // The zeros give replace() in setCounts() a column to write to. The third band's set then
        // reads 0, 0 and its count, with zeros after it.
        m_bands[band]->append(QList<qreal>(OpenTicketAges::bandCount, 0));
        series->append(m_bands[band]);
    }
    m_axis->setLabelFormat(QStringLiteral("%.0f"));
    addAxes(bands, m_axis, {series});
    chart()->legend()->hide();
    // Made after addAxes(), because the labels find their places through the series' axes.
    m_labels = new BarTopLabels(chart(), series);
    setCounts(m_shown);
}

void OpenAgePlot::setCounts(const OpenTicketAges::Counts &counts)
{
    m_shown = counts;
    QList<qreal> tops;
    QStringList texts;
    for (int band = 0; band < OpenTicketAges::bandCount; ++band) {
        m_bands[band]->replace(band, counts[band]);
        tops.append(counts[band]);
        texts.append(QString::number(counts[band]));
    }
    // Fitted before the labels are shown, as they are placed by the axis range. A highest count of
    // 12 asks for 13.8, which gives an axis up to 15.
    fitFromZero(m_axis, highest(tops) * 1.15);
    m_labels->show(tops, texts);
}

// An index outside the bands makes at() throw std::out_of_range.
QColor OpenAgePlot::bandColor(int band) const
{
    return m_bands.at(band)->color();
}
