// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/section_data.h"

#include "model/json_fields.h"

using namespace Qt::Literals::StringLiterals;

using JsonFields::orNull;

// Reads the same four keys as readSection in KotModelReader, so the two have to be changed
// together.
SectionData SectionData::fromJson(const QJsonObject &json)
{
    const auto itemsKey = "itemList"_L1;
    // The positions in this list are the numbers used below: 0 to 2 are texts and 3 is the item
    // array.
    const JsonFields::Fields fields(json, {"section_id"_L1, "section_name"_L1, "section_category_ids"_L1, itemsKey});
    SectionData section;
    section.sectionId = fields.text(0);
    section.sectionName = fields.text(1);
    section.sectionCategoryIds = fields.text(2);
    if (const auto items = fields.array(3)) {
        // An empty array still creates the list, which toJson then writes as "itemList":[].
        section.itemList.emplace();
        section.itemList->reserve(items->size());
        for (qsizetype i = 0; i < items->size(); ++i)
            section.itemList->append(ItemList::fromJson(JsonFields::elementObject(*items, i, itemsKey)));
    }
    return section;
}

OrderedJsonObject SectionData::toJson() const
{
    OrderedJsonObject json;
    // Both ids and names are written even without a value; only the list below can be missing from
    // the output.
    json.insert(QStringLiteral("section_id"), orNull(sectionId));
    json.insert(QStringLiteral("section_name"), orNull(sectionName));
    if (itemList) {
        QList<OrderedJsonObject> items;
        for (const ItemList &item : *itemList)
            items.append(item.toJson());
        json.insert(QStringLiteral("itemList"), items);
    }
    return json;
}
