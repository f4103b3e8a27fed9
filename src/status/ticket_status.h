// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What an item, a ticket and an order are, as the kitchen's rules see them. Words and
// codes for them are read and written in one place only (see WireWords).

// An item's status. A word the kitchen doesn't know is Unknown: the item keeps its
// text and shows it as received, and no rule ever moves it.
enum class ItemStatus { Pending, Ready, Served, PickedUp, Delivered, Cancelled, Unknown };

// A ticket's stage on this screen: it starts Pending, a ready item makes it Complete,
// and the cook finishes it.
enum class TicketStage { Pending, Complete, Finish };

// What the order is; it decides the word an item leaves the kitchen with.
enum class OrderKind { Other, TakeAway, HomeDelivery };
