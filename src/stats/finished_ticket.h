// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"

#include <QDate>
#include <QDateTime>
#include <memory>
#include <optional>

// A finished ticket with its two time texts read once: the statistics sort, group
// and count the same tickets many times over, and reading a time text is by far the
// slowest step.
class FinishedTicket
{
public:
    explicit FinishedTicket(std::shared_ptr<const OrderList> ticket);

    const OrderList &ticket() const { return *m_ticket; }
    const std::optional<QDateTime> &start() const { return m_start; }
    const std::optional<QDateTime> &end() const { return m_end; }

    // The service day the ticket counts for: the local date of its end time. None
    // when the end time can't be read.
    const std::optional<QDate> &day() const { return m_day; }
    // The local hour (0–23) of the end time; -1 without one.
    int hour() const { return m_hour; }
    // The end as an absolute instant, for ordering (0 without an end time).
    qint64 endMsecs() const { return m_endMsecs; }

    // How long the ticket took, exactly as the served board counts it: whole seconds
    // from start to end plus 2, so that a figure and the ticket's card agree. None
    // when either time can't be read or the end lies before the start.
    std::optional<qint64> seconds() const { return m_seconds; }

private:
    std::shared_ptr<const OrderList> m_ticket;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    std::optional<QDate> m_day;
    std::optional<qint64> m_seconds;
    qint64 m_endMsecs = 0;
    int m_hour = -1;
};
