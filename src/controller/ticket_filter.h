// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"

#include <QString>

// The rules that decide which fetched tickets a list keeps.
namespace TicketFilter {

// The tickets for the live and the pending list: one ticket per order (the first in
// answer order; two tickets without an order id count as the same order) and, when
// `terminalCategories` is not empty, only tickets whose "category_ids" match it, as
// CategoryFilter::matchesIds decides (a ticket without "category_ids" matches none).
// The kept tickets stay in answer order, which is the order TicketOrder keeps for
// tickets it can't number.
TicketList forBoard(const TicketList &answer, const QString &terminalCategories);

// The same tickets without those whose "kot_status" is "Cancelled" in any case.
TicketList withoutCancelled(const TicketList &tickets);

} // namespace TicketFilter
