// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/ticket_filter.h"

#include "board/category_filter.h"
#include "status/wire_words.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace TicketFilter {

TicketList forBoard(const TicketList &answer, const QString &terminalCategories)
{
    // The boards' own rule, so that a list never keeps a ticket its board hides.
    const CategoryFilter categories(terminalCategories);
    TicketList kept;
    // A set, not a list: a day's answer holds a thousand orders.
    QSet<QString> seenOrders;
    bool seenWithoutOrder = false;
    for (const auto &ticket : answer) {
        if (ticket->orderId ? seenOrders.contains(*ticket->orderId) : seenWithoutOrder)
            continue;
        if (!categories.matchesIds(ticket->categoryIds))
            continue;
        if (ticket->orderId)
            seenOrders.insert(*ticket->orderId);
        else
            seenWithoutOrder = true;
        kept.append(ticket);
    }
    return kept;
}

TicketList withoutCancelled(const TicketList &tickets)
{
    TicketList kept;
    for (const auto &ticket : tickets) {
        if (WireWords::isCancelledTicket(ticket->kotStatus))
            continue;
        kept.append(ticket);
    }
    return kept;
}

} // namespace TicketFilter
