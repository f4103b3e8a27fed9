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

    // Orders `tickets`. Tickets without a readable number go after all numbered ones,
    // in the order they had: one odd ticket must never hide the others. Returns those
    // tickets, for the caller to report.
    static TicketList sort(TicketList &tickets);
    // The same, with a console line for each ticket it could not number.
    static void sortAndReport(TicketList &tickets);
    // The console line for each ticket sort() could not number.
    static void report(const TicketList &unnumbered);
};
