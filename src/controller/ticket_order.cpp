// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/ticket_order.h"

#include <algorithm>

std::optional<qint64> TicketOrder::ticketNumber(const std::optional<QString> &kotId)
{
    if (!kotId)
        return std::nullopt;
    const qsizetype firstDash = kotId->indexOf(QLatin1Char('-'));
    if (firstDash < 0)
        return std::nullopt;
    const QString number = kotId->section(QLatin1Char('-'), 1, 1);
    if (number.isEmpty())
        return std::nullopt;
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

bool TicketOrder::sort(TicketList &tickets, QString *error)
{
    if (tickets.size() < 2)
        return true;

    // Every number is read before anything moves, so that a bad one leaves the list whole.
    QList<std::pair<qint64, std::shared_ptr<OrderList>>> numbered;
    numbered.reserve(tickets.size());
    for (const auto &ticket : std::as_const(tickets)) {
        const auto number = ticketNumber(ticket->kotId);
        if (!number) {
            if (error) {
                *error = ticket->kotId ? QStringLiteral("ticket id \"%1\" has no ticket number").arg(*ticket->kotId)
                                       : QStringLiteral("a ticket has no ticket id");
            }
            return false;
        }
        numbered.append({*number, ticket});
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = 0; i < numbered.size(); ++i)
        tickets[i] = numbered.at(i).second;
    return true;
}
