// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/status_codes.h"

namespace StatusCodes {

// Turns item and ticket words into numbers through two separate tables, since a number means
// different things in each: 2 is "Ready" for an item but "Complete" for a ticket.
std::optional<int> getStatusValue(const QString &itemStatusWord)
{
    if (itemStatusWord == QLatin1String("Pending"))
        return 1;
    if (itemStatusWord == QLatin1String("Ready"))
        return 2;
    if (itemStatusWord == QLatin1String("Served") || itemStatusWord == QLatin1String("Picked Up")
        || itemStatusWord == QLatin1String("Delivered")) {
        // Three words share this code, so the word can't be recovered from it.
        return 3;
    }
    return std::nullopt;
}

std::optional<int> getKotStatusValue(const QString &ticketStageWord)
{
    if (ticketStageWord == QLatin1String("Pending"))
        return 1;
    if (ticketStageWord == QLatin1String("Complete"))
        return 2;
    if (ticketStageWord == QLatin1String("Finish"))
        return 3;
    // Empty rather than 0, so callers must check before using the value.
    return std::nullopt;
}

} // namespace StatusCodes
