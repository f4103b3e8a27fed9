#include "model/item_list.h"

#include "model/json_fields.h"

using JsonFields::orNull;
using JsonFields::text;

ItemList ItemList::fromJson(const QJsonObject &json)
{
    ItemList item;
    item.categoryId = text(json, QStringLiteral("category_id"));
    item.categoryName = text(json, QStringLiteral("category_name"));
    item.itemId = text(json, QStringLiteral("item_id"));
    item.itemName = text(json, QStringLiteral("itemName"));
    item.sizeId = text(json, QStringLiteral("size_id"));
    item.sizeName = text(json, QStringLiteral("size_name"));
    item.customizationDetails = text(json, QStringLiteral("customization_details"));
    item.choiceDetails = text(json, QStringLiteral("choice_details"));
    item.itemStatus = text(json, QStringLiteral("item_status"));
    item.quantity = text(json, QStringLiteral("quantity"));
    item.cancelQuantity = text(json, QStringLiteral("cancel_quantity"));
    item.weight = text(json, QStringLiteral("weight"));
    item.unit = text(json, QStringLiteral("unit"));
    return item;
}

OrderedJsonObject ItemList::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("category_id"), orNull(categoryId));
    json.insert(QStringLiteral("category_name"), orNull(categoryName));
    json.insert(QStringLiteral("item_id"), orNull(itemId));
    json.insert(QStringLiteral("itemName"), orNull(itemName));
    json.insert(QStringLiteral("size_id"), orNull(sizeId));
    json.insert(QStringLiteral("size_name"), orNull(sizeName));
    json.insert(QStringLiteral("customization_details"), orNull(customizationDetails));
    json.insert(QStringLiteral("choice_details"), orNull(choiceDetails));
    json.insert(QStringLiteral("item_status"), orNull(itemStatus));
    json.insert(QStringLiteral("quantity"), orNull(quantity));
    json.insert(QStringLiteral("cancel_quantity"), orNull(cancelQuantity));
    return json;
}
