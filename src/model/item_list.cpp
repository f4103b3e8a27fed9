// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/item_list.h"

#include "model/json_fields.h"
#include "status/wire_words.h"

using namespace Qt::Literals::StringLiterals;

using JsonFields::orNull;

// Turns an item's JSON record into an ItemList and back, holding the status as an enum instead of
// text. readStatusWord takes the word in and statusWord rebuilds it for toJson, with an
// unrecognised word kept beside the Unknown status in between.
ItemList ItemList::fromJson(const QJsonObject &json)
{
    // The numbers passed to fields.text below are positions in this list, so a key inserted or
    // moved here shifts the fields after it; 8, for example, is "item_status".
    const JsonFields::Fields fields(json,
                                    {"category_id"_L1, "category_name"_L1, "item_id"_L1, "itemName"_L1, "size_id"_L1,
                                     "size_name"_L1, "customization_details"_L1, "choice_details"_L1, "item_status"_L1,
                                     "quantity"_L1, "cancel_quantity"_L1, "weight"_L1, "unit"_L1});
    ItemList item;
    item.categoryId = fields.text(0);
    item.categoryName = fields.text(1);
    item.itemId = fields.text(2);
    item.itemName = fields.text(3);
    item.sizeId = fields.text(4);
    item.sizeName = fields.text(5);
    item.customizationDetails = fields.text(6);
    item.choiceDetails = fields.text(7);
    item.readStatusWord(fields.text(8));
    item.quantity = fields.text(9);
    item.cancelQuantity = fields.text(10);
    item.weight = fields.text(11);
    item.unit = fields.text(12);
    return item;
}

void ItemList::readStatusWord(const std::optional<QString> &word)
{
    if (!word) {
        status.reset();
        unknownStatusWord.clear();
        return;
    }
    status = WireWords::itemStatus(word);
    // Cleared for a recognised word, so that text left from an earlier call cannot linger beside
    // the new status.
    unknownStatusWord = *status == ItemStatus::Unknown ? *word : QString();
}

// Built from the current status, so a status changed after reading is written as its new word, not
// the one that came.
std::optional<QString> ItemList::statusWord() const
{
    if (!status)
        return std::nullopt;
    return *status == ItemStatus::Unknown ? unknownStatusWord : WireWords::itemWord(*status);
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
    json.insert(QStringLiteral("item_status"), orNull(statusWord()));
    json.insert(QStringLiteral("quantity"), orNull(quantity));
    json.insert(QStringLiteral("cancel_quantity"), orNull(cancelQuantity));
    return json;
}
