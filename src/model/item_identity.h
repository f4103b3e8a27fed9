// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"

#include <QString>
#include <optional>
#include <utility>

// An item of a ticket as a selector that outlives a refresh remembers it: by its
// "item_id", the name the back office knows it by, since a fresh record may hold it
// in another section or place. An item without an id is known by its place alone,
// and only while the item found there has no id either.
class ItemIdentity
{
public:
    ItemIdentity() = default;
    // The item at `item` of section `section` of `ticket` (indexes into its own lists).
    ItemIdentity(const OrderList &ticket, int section, int item);

    const QString &itemId() const { return m_itemId; }

    // Where the item is in `ticket` now, as (section, item) indexes; nothing when it left.
    std::optional<std::pair<int, int>> findIn(const OrderList &ticket) const;

    bool operator==(const ItemIdentity &other) const = default;

private:
    QString m_itemId;
    int m_section = -1;
    int m_item = -1;
};
