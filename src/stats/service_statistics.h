// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/day_figures.h"
#include "stats/finished_ticket.h"

#include <QDate>
#include <QList>
#include <optional>

// The figures of a list of finished tickets, by service day. Made once per list;
// asking for a day's figures is cheap.
class ServiceStatistics
{
public:
    ServiceStatistics() = default;
    explicit ServiceStatistics(QList<FinishedTicket> finished);

    // The days on which at least one ticket finished, earliest first.
    const QList<QDate> &days() const { return m_days; }
    std::optional<QDate> latestDay() const;

    DayFigures figuresFor(const QDate &day) const;
    // The tickets that finished on `day`, in the order they finished; those without
    // a readable start included.
    QList<FinishedTicket> ticketsOf(const QDate &day) const;
    // Tickets whose end time can't be read.
    int withoutDay() const { return m_withoutDay; }

private:
    // Tickets with an end time, in the order they finished.
    QList<FinishedTicket> m_tickets;
    QList<QDate> m_days;
    int m_withoutDay = 0;
};
