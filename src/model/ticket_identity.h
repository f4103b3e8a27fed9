// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"

#include <QString>
#include <memory>

// A ticket as a view or dialog that outlives a refresh remembers it. Every fetch
// replaces the records, so what the cook chooses there must land on the record the
// list holds when the choice is made, found by the ticket's ids: its "kot_id" and
// "order_id", the pair the board knows its cards by (absent and empty alike). A
// ticket without a "kot_id" is so known by its order id.
class TicketIdentity
{
public:
    TicketIdentity() = default;
    explicit TicketIdentity(const OrderList &ticket);

    const QString &kotId() const { return m_kotId; }
    const QString &orderId() const { return m_orderId; }

    // The first ticket of `tickets` with these ids, or null when it left. Tickets
    // that share both ids (two without a "kot_id" in one order) can't be told apart
    // by anything the back office sends or takes, so the first stands for them, as
    // it does on the board.
    std::shared_ptr<OrderList> findIn(const TicketList &tickets) const;
    bool matches(const OrderList &ticket) const;

    // How the cook knows the ticket: "KOT-12", else "The ticket of order 101".
    QString name() const;

    bool operator==(const TicketIdentity &other) const = default;

private:
    QString m_kotId;
    QString m_orderId;
};
