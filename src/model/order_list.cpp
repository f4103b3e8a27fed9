// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/order_list.h"

#include "model/json_fields.h"

using namespace Qt::Literals::StringLiterals;

using JsonFields::orNull;
using JsonFields::text;

OrderList OrderList::fromJson(const QJsonObject &json)
{
    OrderList ticket;
    ticket.orderId = text(json, "order_id"_L1);
    ticket.posUserName = text(json, "pos_user_name"_L1);
    ticket.orderType = text(json, "order_type"_L1);
    ticket.tableNo = text(json, "table_no"_L1);
    ticket.kotId = text(json, "kot_id"_L1);
    ticket.kotStartTime = text(json, "kot_start_time"_L1);
    ticket.kotEndTime = text(json, "kot_end_time"_L1);
    ticket.kotStatus = text(json, "kot_status"_L1);
    const auto sectionsKey = "sectionData"_L1;
    if (const auto sections = JsonFields::array(json, sectionsKey)) {
        ticket.sectionData.emplace();
        ticket.sectionData->reserve(sections->size());
        for (qsizetype i = 0; i < sections->size(); ++i)
            ticket.sectionData->append(SectionData::fromJson(JsonFields::elementObject(*sections, i, sectionsKey)));
    }
    ticket.categoryIds = text(json, "category_ids"_L1);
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
