// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/live_answer.h"

#include "controller/ticket_filter.h"
#include "controller/ticket_order.h"
#include "ticket/ticket_rules.h"

// Parses the answer through the base type, then derives the board's lists from it: filter, sort,
// settle, hash. Each step works on the result of the one before, and the looks describe the
// settled tickets, not those in `shown`.
LiveAnswer LiveAnswer::read(const QByteArray &contentType, const QByteArray &body, const QString &terminalCategories)
{
    LiveAnswer answer;
    // Assigns the base part only; the lists declared here stay empty until filled below.
    static_cast<TicketAnswer &>(answer) = TicketAnswer::read(contentType, body);
    const TicketList *tickets = answer.model.tickets();
    // A failed or empty answer goes back with empty lists; `ok` tells the two apart.
    if (!answer.ok || !tickets || tickets->isEmpty())
        return answer;
    answer.shown = TicketFilter::forBoard(*tickets, terminalCategories);
    // Sorted before the loop, so that `settled` gets the same order index by index.
    answer.unnumbered = TicketOrder::sort(answer.shown);
    answer.settled.reserve(answer.shown.size());
    for (const std::shared_ptr<OrderList> &ticket : std::as_const(answer.shown)) {
        OrderList settled = TicketRules::settleStage(*ticket);
        // Settling moves the stage and nothing else.
        if (settled.stage == ticket->stage)
            answer.settled.append(ticket);
        else
            answer.settled.append(std::make_shared<OrderList>(std::move(settled)));
    }
    answer.looks = ListLooks::of(answer.settled);
    return answer;
}
