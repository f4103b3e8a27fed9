// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ItemList;
class OrderList;

// What the kitchen still owes the guest, the one rule the pick-up screen and the expo
// board both count by: a cancelled ticket or item is owed to nobody, and a finished
// ticket, or an item with a final status, has been handed over.
namespace OwedItems {

// Whether anything of the ticket can still be owed at all.
bool ticketOwes(const OrderList &ticket);
// Whether the item is still owed (ready or not), given that its ticket owes.
bool isOwed(const ItemList &item);

} // namespace OwedItems
