// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"

#include <QString>

// Which ticket a record, a change or a card is about: its ticket id and its order id
// together, since a ticket id alone can come back in another order. Two tickets
// without ids share a key; whoever needs them apart must say so.
namespace TicketKey {

inline QString of(const QString &kotId, const QString &orderId)
{
    return kotId + QChar(0x1f) + orderId;
}

inline QString of(const OrderList &ticket)
{
    return of(ticket.kotId.value_or(QString()), ticket.orderId.value_or(QString()));
}

} // namespace TicketKey
