// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ordered_json_object.h"
#include "status/ticket_status.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// One item line of a kitchen section. Every field may be empty (absent or null in
// the answer). Read strictly: fromJson throws JsonTypeError on a value of the wrong type.
class ItemList
{
public:
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;
    std::optional<QString> itemId;
    std::optional<QString> itemName;
    std::optional<QString> sizeId;
    std::optional<QString> sizeName;
    std::optional<QString> customizationDetails;
    std::optional<QString> choiceDetails;
    // The item's status, read from its word once; none when the back office sent none,
    // which the kitchen takes for Pending (statusOrPending). The board's rules change it.
    std::optional<ItemStatus> status;
    // The word of an Unknown status (the empty text is one), kept to be shown and written
    // back as it came; nothing reads it for any other status.
    QString unknownStatusWord;
    std::optional<QString> quantity;
    std::optional<QString> cancelQuantity;
    // Read but never written back.
    std::optional<QString> weight;
    std::optional<QString> unit;

    // The status the kitchen's rules go by: none reads as Pending.
    ItemStatus statusOrPending() const { return status.value_or(ItemStatus::Pending); }
    // Takes the status from its word as the back office or the cook wrote it; none is
    // no status.
    void readStatusWord(const std::optional<QString> &word);
    // The status as its word, to write back or show: none when none came, an unknown
    // word as it came.
    std::optional<QString> statusWord() const;

    static ItemList fromJson(const QJsonObject &json);
    // Keys in the back office's order; "weight" and "unit" are left out.
    OrderedJsonObject toJson() const;
};
