// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ticket_identity.h"

#include <QCoreApplication>

// Copies a ticket's two ids so that the ticket can be found again later without holding on to the
// record. Absent ids are stored as empty strings and matches() treats the ticket's side likewise,
// so a default-made identity matches a ticket with neither id.
TicketIdentity::TicketIdentity(const OrderList &ticket)
    : m_kotId(ticket.kotId.value_or(QString()))
    , m_orderId(ticket.orderId.value_or(QString()))
{
}

bool TicketIdentity::matches(const OrderList &ticket) const
{
    return ticket.kotId.value_or(QString()) == m_kotId && ticket.orderId.value_or(QString()) == m_orderId;
}

std::shared_ptr<OrderList> TicketIdentity::findIn(const TicketList &tickets) const
{
    for (const std::shared_ptr<OrderList> &ticket : tickets) {
        // Null entries are skipped, as matches() needs a record.
        if (ticket && matches(*ticket))
            return ticket;
    }
    return nullptr;
}

QString TicketIdentity::name() const
{
    if (!m_kotId.isEmpty())
        return m_kotId;
    if (!m_orderId.isEmpty())
        return QCoreApplication::translate("TicketIdentity", "The ticket of order %1").arg(m_orderId);
    return QCoreApplication::translate("TicketIdentity", "A ticket without an id");
}
