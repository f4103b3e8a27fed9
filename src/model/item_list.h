// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ordered_json_object.h"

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
    // "Pending", "Ready", "Served", "Picked Up", "Delivered" or "Cancelled"; the KOT
    // board changes it in place.
    std::optional<QString> itemStatus;
    std::optional<QString> quantity;
    std::optional<QString> cancelQuantity;
    // Read but never written back.
    std::optional<QString> weight;
    std::optional<QString> unit;

    static ItemList fromJson(const QJsonObject &json);
    // Keys in the back office's order; "weight" and "unit" are left out.
    OrderedJsonObject toJson() const;
};
