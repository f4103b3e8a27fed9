// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/item_list.h"
#include "model/ordered_json_object.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One kitchen section of a ticket with its item lines. An absent or null "itemList"
// leaves `itemList` empty (no list), which is not the same as an empty list.
class SectionData
{
public:
    std::optional<QString> sectionId;
    std::optional<QString> sectionName;
    // Comma-separated category ids; read but never written back.
    std::optional<QString> sectionCategoryIds;
    std::optional<QList<ItemList>> itemList;

    static SectionData fromJson(const QJsonObject &json);
    // Keys in the back office's order; "section_category_ids" is left out, and so is
    // "itemList" when there is no list.
    OrderedJsonObject toJson() const;
};
