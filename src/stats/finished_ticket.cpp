// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/finished_ticket.h"

#include "utils/date_utility.h"

namespace {

// Reads both time texts at construction; day, hour and instant come from the end alone, the
// duration from both.
std::optional<QDateTime> readTime(const std::optional<QString> &text)
{
    return text ? DateUtility::readStartTime(*text) : std::nullopt;
}

} // namespace

// Both times are read through m_ticket because the parameter has been moved from; m_ticket must
// stay declared before them.
FinishedTicket::FinishedTicket(std::shared_ptr<const OrderList> ticket)
    : m_ticket(std::move(ticket))
    , m_start(readTime(m_ticket->kotStartTime))
    , m_end(readTime(m_ticket->kotEndTime))
{
    if (!m_end)
        return;
    m_day = m_end->date();
    m_endMsecs = m_end->toMSecsSinceEpoch();
    m_hour = m_end->time().hour();
    if (!m_start)
        return;
    const qint64 between = DateUtility::secondsBetween(*m_start, *m_end);
    // Equal times give 2; a negative difference leaves m_seconds empty.
    if (between >= 0)
        m_seconds = between + 2;
}
