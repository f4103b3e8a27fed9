// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/ticket_order.h"

#include "utils/console.h"

#include <algorithm>

// Turns the digits between the first two dashes of a ticket id into a number and orders ticket
// lists by it. The sort rewrites the caller's list in place and hands back the tickets whose id
// gave no number, which the report then names on the console. Nothing is kept between calls.
std::optional<qint64> TicketOrder::ticketNumber(const std::optional<QString> &kotId)
{
    if (!kotId)
        return std::nullopt;
    // Read in place: a list of a thousand tickets is ordered on every refresh.
    const QStringView id(*kotId);
    const qsizetype firstDash = id.indexOf(u'-');
    if (firstDash < 0)
        return std::nullopt;
    QStringView number = id.mid(firstDash + 1);
    if (const qsizetype nextDash = number.indexOf(u'-'); nextDash >= 0)
        number = number.left(nextDash);
    if (number.isEmpty())
        return std::nullopt;
    // Checked by hand because toLongLong() also takes a plus sign or spaces around the digits:
    // "KOT-+5" must count as unnumbered.
    for (const QChar c : number) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool fits = false;
    const qint64 value = number.toLongLong(&fits);
    if (!fits)
        return std::nullopt;
    return value;
}

TicketList TicketOrder::sort(TicketList &tickets)
{
    // Each id is parsed once here, not again at every comparison.
    QList<std::pair<qint64, std::shared_ptr<OrderList>>> numbered;
    numbered.reserve(tickets.size());
    TicketList unnumbered;
    for (const auto &ticket : std::as_const(tickets)) {
        if (const auto number = ticketNumber(ticket->kotId))
            numbered.append({*number, ticket});
        else
            unnumbered.append(ticket);
    }
    // Stable, so tickets with equal numbers, such as K-7-1 and K-7-2, keep the order they came in.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    // Drops only the list's own pointers; the two lists above still hold the records.
    tickets.clear();
    for (const auto &entry : std::as_const(numbered))
        tickets.append(entry.second);
    tickets.append(unnumbered);
    return unnumbered;
}

void TicketOrder::sortAndReport(TicketList &tickets)
{
    report(sort(tickets));
}

void TicketOrder::report(const TicketList &unnumbered)
{
    for (const auto &ticket : unnumbered) {
        Console::line(ticket->kotId ? QStringLiteral("ticket id %1 has no ticket number; listed after the numbered "
                                                     "tickets")
                                          .arg(Console::quoted(*ticket->kotId))
                                    : QStringLiteral("a ticket without a ticket id is listed after the numbered "
                                                     "tickets"));
    }
}
