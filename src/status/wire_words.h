// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "status/ticket_status.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The only place that knows the back office's words and codes for statuses, stages
// and order types. Item and stage words match exactly, case included; order types
// and a ticket's "Cancelled" mark match in any case.
namespace WireWords {

// An absent item status reads as Pending; any other text without a meaning here
// (an empty one included) is Unknown.
ItemStatus itemStatus(const std::optional<QString> &word);
// The word for a known status; Unknown has none (the item keeps its own text).
QString itemWord(ItemStatus status);
// "Pending" 1, "Ready" 2, the final words 3; none for the rest, which is never sent.
std::optional<int> itemCode(ItemStatus status);
// Served, Picked Up or Delivered: the item has left the kitchen.
bool isFinal(ItemStatus status);

// "Pending", "Complete" or "Finish"; none for any other word.
std::optional<TicketStage> stage(const QString &word);
QString stageWord(TicketStage stage);
// "Pending" 1, "Complete" 2, "Finish" 3.
int stageCode(TicketStage stage);

// "take away" and "home delivery" in any case; anything else, or none, is Other.
OrderKind orderKind(const std::optional<QString> &orderType);
// The status an item of this order leaves the kitchen with.
ItemStatus finalStatus(OrderKind kind);
// The selector's choices for an item: a ready item can't go back to Pending.
QList<ItemStatus> choicesFor(ItemStatus status, OrderKind kind);
// The words of known statuses, in their order, as a selector shows them.
QStringList itemWords(const QList<ItemStatus> &statuses);

// A status or stage word as the screens show it, in their language; a word the
// kitchen doesn't know is shown as it came. Never sent or compared.
QString shown(const QString &word);
QStringList shown(const QStringList &words);

// A ticket's own status field: "Cancelled", in any case, marks a fully cancelled ticket.
bool isCancelledTicket(const std::optional<QString> &ticketStatus);

} // namespace WireWords
