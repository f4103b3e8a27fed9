#include "model/section_data.h"

#include "model/json_fields.h"

using JsonFields::orNull;
using JsonFields::text;

SectionData SectionData::fromJson(const QJsonObject &json)
{
    SectionData section;
    section.sectionId = text(json, QStringLiteral("section_id"));
    section.sectionName = text(json, QStringLiteral("section_name"));
    section.sectionCategoryIds = text(json, QStringLiteral("section_category_ids"));
    const QString itemsKey = QStringLiteral("itemList");
    if (const auto items = JsonFields::array(json, itemsKey)) {
        section.itemList.emplace();
        for (qsizetype i = 0; i < items->size(); ++i)
            section.itemList->append(ItemList::fromJson(JsonFields::elementObject(*items, i, itemsKey)));
    }
    return section;
}

OrderedJsonObject SectionData::toJson() const
{
    OrderedJsonObject json;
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
