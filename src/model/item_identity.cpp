// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/item_identity.h"

// Remembers an item by id and place, then finds it in a ticket read later. The constructor copies
// the id once; findIn scans the sections' lists for it or, without an id, checks just the
// remembered place.
ItemIdentity::ItemIdentity(const OrderList &ticket, int section, int item)
    : m_section(section)
    , m_item(item)
{
    if (const ItemList *found = ticket.itemAt(section, item))
        m_itemId = found->itemId.value_or(QString());
}

std::optional<std::pair<int, int>> ItemIdentity::findIn(const OrderList &ticket) const
{
    if (m_itemId.isEmpty()) {
        const ItemList *there = ticket.itemAt(m_section, m_item);
        if (there && there->itemId.value_or(QString()).isEmpty())
            return std::pair(m_section, m_item);
        return std::nullopt;
    }
    if (!ticket.sectionData)
        return std::nullopt;
    for (int section = 0; section < ticket.sectionData->size(); ++section) {
        const auto &items = ticket.sectionData->at(section).itemList;
        for (int item = 0; items && item < items->size(); ++item) {
            // An item without an id never equals m_itemId here, and the first match wins if an id
            // occurs twice.
            if (items->at(item).itemId == m_itemId)
                return std::pair(section, item);
        }
    }
    return std::nullopt;
}
