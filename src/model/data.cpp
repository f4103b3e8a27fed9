#include "model/data.h"

#include "model/json_fields.h"

Data Data::fromJson(const QJsonObject &json)
{
    Data data;
    const QString ticketsKey = QStringLiteral("order_list");
    if (const auto tickets = JsonFields::array(json, ticketsKey)) {
        data.orderList.emplace();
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
