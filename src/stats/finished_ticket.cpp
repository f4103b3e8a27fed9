// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/finished_ticket.h"

#include "utils/date_utility.h"

namespace {

// Turns a ticket's texts into typed times once, at construction. Without a readable end, day, hour
// and duration stay unset; with only the start unreadable, the day and hour are still known. A
// start after the end leaves the duration unset too.
std::optional<QDateTime> readTime(const std::optional<QString> &text)
{
    return text ? DateUtility::readStartTime(*text) : std::nullopt;
}

// The text is kept only where the time can't be read from it.
QString unread(const std::optional<QDateTime> &time, const std::optional<QString> &text)
{
    // Absent text gives an empty string as well, so empty alone does not prove that the time was
    // read.
    return time ? QString() : text.value_or(QString());
}

} // namespace

FinishedTicket::FinishedTicket(const OrderList &ticket)
    : m_kotId(ticket.kotId.value_or(QString()))
    , m_orderId(ticket.orderId.value_or(QString()))
    , m_orderType(ticket.orderType.value_or(QString()))
    , m_tableNo(ticket.tableNo.value_or(QString()))
    , m_posUserName(ticket.posUserName.value_or(QString()))
    , m_categoryIds(ticket.categoryIds)
    , m_start(readTime(ticket.kotStartTime))
    , m_end(readTime(ticket.kotEndTime))
    , m_unreadStart(unread(m_start, ticket.kotStartTime))
    , m_unreadEnd(unread(m_end, ticket.kotEndTime))
{
    if (!m_end)
        return;
    m_day = m_end->date();
    m_endMsecs = m_end->toMSecsSinceEpoch();
    m_hour = m_end->time().hour();
    if (!m_start)
        return;
    const qint64 between = DateUtility::secondsBetween(*m_start, *m_end);
    if (between >= 0)
        m_seconds = between + 2;
}
