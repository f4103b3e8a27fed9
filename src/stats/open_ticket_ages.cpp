// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/open_ticket_ages.h"

#include "utils/date_utility.h"

// Tallies open tickets by age: each passes through ageOf, then bandOf, whose enum value indexes
// the zero-initialised counts.
OpenTicketAges::Counts OpenTicketAges::count(const TicketList &open, const QDateTime &now)
{
    Counts counts{};
    for (const std::shared_ptr<OrderList> &ticket : open)
        ++counts[bandOf(ageOf(*ticket, now))];
    return counts;
}

qint64 OpenTicketAges::ageOf(const OrderList &ticket, const QDateTime &now)
{
    const std::optional<QDateTime> start =
        ticket.kotStartTime ? DateUtility::readStartTime(*ticket.kotStartTime) : std::nullopt;
    // The added 2 counts towards the band: a start 298 seconds ago gives 300, already FiveToTen.
    return start ? DateUtility::secondsBetween(*start, now) + 2 : ticket.elapsedSeconds;
}

OpenTicketAges::Band OpenTicketAges::bandOf(qint64 seconds)
{
    constexpr qint64 fiveMinutes = 5 * 60;
    // Checked upwards, so each test needs only its upper edge; a negative age lands in UnderFive.
    if (seconds < fiveMinutes)
        return UnderFive;
    if (seconds < 2 * fiveMinutes)
        return FiveToTen;
    if (seconds < 3 * fiveMinutes)
        return TenToFifteen;
    return FifteenAndMore;
}
