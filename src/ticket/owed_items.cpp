// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticket/owed_items.h"

#include "model/order_list.h"
#include "status/wire_words.h"

namespace OwedItems {

bool ticketOwes(const OrderList &ticket)
{
    // The stage alone doesn't settle it: a ticket's own status word may also be a final item word.
    // That last test is skipped when the ticket has no word.
    return !WireWords::isCancelledTicket(ticket.kotStatus) && ticket.stage != TicketStage::Finish
           && !(ticket.kotStatus && WireWords::isFinal(WireWords::itemStatus(ticket.kotStatus)));
}

bool isOwed(const ItemList &item)
{
    const ItemStatus status = item.statusOrPending();
    return status != ItemStatus::Cancelled && !WireWords::isFinal(status);
}

} // namespace OwedItems
