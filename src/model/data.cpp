// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/data.h"

#include "model/json_fields.h"

using namespace Qt::Literals::StringLiterals;

// Converts the ticket-list payload between JSON and shared OrderList records, keeping the tickets
// in array order both ways. A ticket that isn't an object makes elementObject throw, which
// abandons the whole read.
Data Data::fromJson(const QJsonObject &json)
{
    Data data;
    const auto ticketsKey = "order_list"_L1;
    if (const auto tickets = JsonFields::array(json, ticketsKey)) {
        // Made before the loop so that an empty array yields an empty list, not a missing one.
        data.orderList.emplace();
        data.orderList->reserve(tickets->size());
        for (qsizetype i = 0; i < tickets->size(); ++i) {
            data.orderList->append(
                std::make_shared<OrderList>(OrderList::fromJson(JsonFields::elementObject(*tickets, i, ticketsKey))));
        }
    }
    return data;
}

OrderedJsonObject Data::toJson() const
{
    OrderedJsonObject json;
    if (orderList) {
        QList<OrderedJsonObject> tickets;
        for (const auto &ticket : *orderList)
            tickets.append(ticket->toJson());
        json.insert(QStringLiteral("order_list"), tickets);
    }
    return json;
}
