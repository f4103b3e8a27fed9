// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

class OrderList;

// Identity and content of a ticket as a card shows it.
namespace CardFingerprint {

// The ticket across refetches: its "kot_id" and "order_id".
QString ticketKey(const OrderList &ticket);
// A hash of every field the card shows (absent and empty told apart): equal hashes
// draw equal cards, so a card's layout can be kept while its hash stays.
quint64 of(const OrderList &ticket);

} // namespace CardFingerprint
