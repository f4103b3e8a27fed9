#include "model/order_list.h"

#include "model/json_fields.h"

using JsonFields::orNull;
using JsonFields::text;

OrderList OrderList::fromJson(const QJsonObject &json)
{
    OrderList ticket;
    ticket.orderId = text(json, QStringLiteral("order_id"));
    ticket.posUserName = text(json, QStringLiteral("pos_user_name"));
    ticket.orderType = text(json, QStringLiteral("order_type"));
    ticket.tableNo = text(json, QStringLiteral("table_no"));
    ticket.kotId = text(json, QStringLiteral("kot_id"));
    ticket.kotStartTime = text(json, QStringLiteral("kot_start_time"));
    ticket.kotEndTime = text(json, QStringLiteral("kot_end_time"));
    ticket.kotStatus = text(json, QStringLiteral("kot_status"));
    const QString sectionsKey = QStringLiteral("sectionData");
    if (const auto sections = JsonFields::array(json, sectionsKey)) {
        ticket.sectionData.emplace();
        for (qsizetype i = 0; i < sections->size(); ++i)
            ticket.sectionData->append(SectionData::fromJson(JsonFields::elementObject(*sections, i, sectionsKey)));
    }
    ticket.categoryIds = text(json, QStringLiteral("category_ids"));
    return ticket;
}

OrderedJsonObject OrderList::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("order_id"), orNull(orderId));
    json.insert(QStringLiteral("pos_user_name"), orNull(posUserName));
    json.insert(QStringLiteral("order_type"), orNull(orderType));
    json.insert(QStringLiteral("table_no"), orNull(tableNo));
    json.insert(QStringLiteral("kot_id"), orNull(kotId));
    json.insert(QStringLiteral("kot_start_time"), orNull(kotStartTime));
    json.insert(QStringLiteral("kot_end_time"), orNull(kotEndTime));
    json.insert(QStringLiteral("kot_status"), orNull(kotStatus));
    if (sectionData) {
        QList<OrderedJsonObject> sections;
        for (const SectionData &section : *sectionData)
            sections.append(section.toJson());
        json.insert(QStringLiteral("sectionData"), sections);
    }
    return json;
}
