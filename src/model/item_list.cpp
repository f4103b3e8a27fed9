// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/item_list.h"

#include "model/json_fields.h"

using namespace Qt::Literals::StringLiterals;

using JsonFields::orNull;
using JsonFields::text;

ItemList ItemList::fromJson(const QJsonObject &json)
{
    ItemList item;
    item.categoryId = text(json, "category_id"_L1);
    item.categoryName = text(json, "category_name"_L1);
    item.itemId = text(json, "item_id"_L1);
    item.itemName = text(json, "itemName"_L1);
    item.sizeId = text(json, "size_id"_L1);
    item.sizeName = text(json, "size_name"_L1);
    item.customizationDetails = text(json, "customization_details"_L1);
    item.choiceDetails = text(json, "choice_details"_L1);
    item.itemStatus = text(json, "item_status"_L1);
    item.quantity = text(json, "quantity"_L1);
    item.cancelQuantity = text(json, "cancel_quantity"_L1);
    item.weight = text(json, "weight"_L1);
    item.unit = text(json, "unit"_L1);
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
