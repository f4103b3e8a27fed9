// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"
#include "status/ticket_status.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// Where a guest's order stands, as the pick-up screen tells it.
enum class PickupState {
    // Something of it is still being made.
    Preparing,
    // Everything still owed is ready to be collected.
    Ready,
    // Nothing is left to collect: handed over, or cancelled whole.
    Gone,
};

// One order as the guests see it: all its tickets together.
struct PickupOrder
{
    QString orderId;
    OrderKind kind = OrderKind::Other;
    PickupState state = PickupState::Preparing;

    friend bool operator==(const PickupOrder &, const PickupOrder &) = default;
};

// The kitchen's rules for the guests' pick-up screen, written once. Pure.
namespace PickupRules {

// The orders of `tickets`, each once, by order id over all its tickets, in the order
// their first ticket comes; only those of the kinds in `shownKinds`. A ticket without
// an order id has no number to call and is left out. Orders already Gone are left
// out too.
QList<PickupOrder> ordersOf(const TicketList &tickets, const QSet<OrderKind> &shownKinds);

// The state of one order from all its tickets. A cancelled ticket or item is owed
// to nobody; a finished ticket, or an item with a final status, is handed over. Of
// what is left, an order is Ready when every item is Ready, Preparing while any is
// not (Pending, or a word the kitchen doesn't know), and Gone when nothing is left.
PickupState stateOf(const QList<const OrderList *> &ticketsOfOrder);

// Whether a Ready order that became ready at `readySinceMs` is still called at
// `nowMs` (same clock) when orders stay `keepMinutes` minutes.
bool stillCalled(qint64 readySinceMs, qint64 nowMs, int keepMinutes);

// The kinds named by a setting's words: "take away", "home delivery", "other" (any
// case); words naming none are skipped, and `unknown`, when given, gets them.
QSet<OrderKind> kindsNamed(const QStringList &words, QStringList *unknown = nullptr);

} // namespace PickupRules
