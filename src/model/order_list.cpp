// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/order_list.h"

#include "model/json_fields.h"

using namespace Qt::Literals::StringLiterals;

using JsonFields::orNull;

// Converts a ticket between its JSON object and its record, and looks up single item lines by
// position. The two directions are not mirror images: fromJson() also picks up the category ids,
// which toJson() drops. Sections are converted by SectionData both ways, in list order.
const ItemList *OrderList::itemAt(int section, int item) const
{
    if (!sectionData || section < 0 || section >= sectionData->size())
        return nullptr;
    const auto &items = sectionData->at(section).itemList;
    if (!items || item < 0 || item >= items->size())
        return nullptr;
    // Points into the ticket's own list, so it holds only until that list is changed or the ticket
    // goes.
    return &items->at(item);
}

OrderList OrderList::fromJson(const QJsonObject &json)
{
    const auto sectionsKey = "sectionData"_L1;
    // The numbers passed to `fields` below are positions in this list: 0 is "order_id", 8 the
    // sections, 9 the category ids. A key added in the middle shifts those after it.
    const JsonFields::Fields fields(json, {"order_id"_L1, "pos_user_name"_L1, "order_type"_L1, "table_no"_L1,
                                           "kot_id"_L1, "kot_start_time"_L1, "kot_end_time"_L1, "kot_status"_L1,
                                           sectionsKey, "category_ids"_L1});
    OrderList ticket;
    ticket.orderId = fields.text(0);
    ticket.posUserName = fields.text(1);
    ticket.orderType = fields.text(2);
    ticket.tableNo = fields.text(3);
    ticket.kotId = fields.text(4);
    ticket.kotStartTime = fields.text(5);
    ticket.kotEndTime = fields.text(6);
    ticket.kotStatus = fields.text(7);
    if (const auto sections = fields.array(8)) {
        // Created before the loop, so an empty JSON array gives an empty list rather than no list.
        ticket.sectionData.emplace();
        ticket.sectionData->reserve(sections->size());
        for (qsizetype i = 0; i < sections->size(); ++i)
            ticket.sectionData->append(SectionData::fromJson(JsonFields::elementObject(*sections, i, sectionsKey)));
    }
    ticket.categoryIds = fields.text(9);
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
