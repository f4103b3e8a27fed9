// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"
#include "status/ticket_status.h"
#include "ticket/ticket_words.h"

#include <QHash>
#include <QList>
#include <QString>

// One change the kitchen sends for a ticket.
struct TicketChange
{
    enum class Kind { Item, Stage, EndTime };
    Kind kind = Kind::Item;
    QString itemId;                           // Item
    ItemStatus status = ItemStatus::Pending;  // Item
    TicketStage stage = TicketStage::Pending; // Stage

    friend bool operator==(const TicketChange &, const TicketChange &) = default;
};

// What a rule made of a ticket: the new record, the changes to send in this order,
// and whether nothing of the ticket is left on the live board.
struct TicketStep
{
    OrderList ticket;
    QList<TicketChange> changes;
    bool leaves = false;
};

// The kitchen's rules for a ticket, each written once. Pure: a rule reads the ticket
// it is given and returns a new one; applying it and sending the changes is the
// caller's.
namespace TicketRules {

// The item at (section, item) takes `chosen`; with a final status it leaves its
// section, and an emptied section leaves the ticket. A ready item completes the
// ticket. Unknown, or a place the ticket lacks, changes nothing.
TicketStep chooseItemStatus(const OrderList &ticket, int section, int item, ItemStatus chosen);
// The ticket is complete and every item not cancelled is ready.
TicketStep markReady(const OrderList &ticket);
// The ticket is finished: every item not cancelled takes the order's final status,
// and its timer stops.
TicketStep finish(const OrderList &ticket);
// Whether an item still waits for the kitchen (an item without a status does).
bool hasPendingItem(const OrderList &ticket);

// The stage the live board shows a fetched ticket in: a ready item completes it; a
// finished ticket stays finished while it waits to leave.
OrderList settleStage(const OrderList &ticket);

// The cook's words over a freshly fetched ticket while the changes behind them still
// wait: a waiting finish keeps the ticket off the board, the cook's stage and stopped
// timer stand, an item shows the word chosen and leaves with a final one.
TicketStep applyWaiting(const OrderList &ticket, const TicketWords &words);
// The same over a whole fetched list; `words` by ticket (TicketKey). Edits the list's
// own records in place and drops the tickets that leave.
void applyWaiting(TicketList &tickets, const QHash<QString, TicketWords> &words);

} // namespace TicketRules
