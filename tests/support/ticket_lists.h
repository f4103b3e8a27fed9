// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"
#include "ticket_json.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Tickets for the tests of the lists' controllers, and what a list is made of.
namespace TicketLists {

// A ticket of an order (none for a null order id) with its category ids (absent for
// an undefined value, null for a null one) and its own status.
inline QJsonObject ticket(const QString &kotId, const QString &orderId, const QJsonValue &categoryIds = QJsonValue(),
                          const QString &kotStatus = QStringLiteral("Pending"))
{
    TicketJson json = TicketJson(kotId).kotStatus(kotStatus).set("category_ids", categoryIds);
    if (!orderId.isNull())
        json.orderId(orderId);
    return json;
}

// The tickets' ids in list order; "<none>" for a ticket without one.
inline QStringList kotIds(const TicketList &tickets)
{
    QStringList ids;
    for (const auto &ticket : tickets)
        ids.append(ticket->kotId.value_or(QStringLiteral("<none>")));
    return ids;
}

} // namespace TicketLists
