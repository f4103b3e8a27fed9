// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"

#include <QString>
#include <optional>

// Puts ticket lists in ticket-number order, highest first. The number is the part
// of "kot_id" between the first "-" and the next one (KOT-12 → 12, K-12-3 → 12),
// written in decimal digits.
class TicketOrder
{
public:
    static std::optional<qint64> ticketNumber(const std::optional<QString> &kotId);

    // Orders `tickets` and returns true. When the list holds two or more tickets and
    // one of them has no ticket number, returns false with the reason in `error` and
    // leaves the list exactly as it was: every ticket kept, in its old order.
    static bool sort(TicketList &tickets, QString *error = nullptr);
};
