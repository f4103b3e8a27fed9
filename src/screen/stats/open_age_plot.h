// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/stats/plot_view.h"
#include "stats/open_ticket_ages.h"

#include <array>

class BarTopLabels;
class QBarSet;

// Bars: the tickets on the live board now, by age band, coloured as the timer
// strips warn (teal, then amber, then red), with each band's count above its bar.
class OpenAgePlot : public PlotView
{
    Q_OBJECT

public:
    explicit OpenAgePlot(QWidget *parent = nullptr);

    void setCounts(const OpenTicketAges::Counts &counts);

    OpenTicketAges::Counts counts() const { return m_shown; }
    QColor bandColor(int band) const;

private:
    // One set per band, each with a value in its own column only, so that every bar
    // has its own colour.
    std::array<QBarSet *, OpenTicketAges::bandCount> m_bands{};
    QValueAxis *m_axis;
    BarTopLabels *m_labels;
    OpenTicketAges::Counts m_shown{};
};
