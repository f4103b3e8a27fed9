// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/waiting_change_overlay.h"

#include "controller/status_codes.h"
#include "model/ticket_key.h"

namespace WaitingChangeOverlay {

namespace {

// Lays the waiting words over fetched tickets, looked up by ticket key. For each ticket the stage
// and timer are settled first, then the item words, which may still change the stage and decide
// whether the ticket stays.
const QString kFinish = QStringLiteral("Finish");
const QString kPending = QStringLiteral("Pending");
const QString kReady = QStringLiteral("Ready");
const QString kComplete = QStringLiteral("Complete");

constexpr int kFinalCode = 3;

// The item words on the ticket's items; false when nothing of the ticket is left.
bool applyItemWords(OrderList &ticket, const QHash<QString, QString> &items)
{
    // A ticket that has no sections to begin with stays on the list; only one emptied below goes.
    if (items.isEmpty() || !ticket.sectionData || ticket.sectionData->isEmpty())
        return true;
    QList<SectionData> &sections = *ticket.sectionData;
    // Both loops run backwards, so that removeAt() never shifts an entry still to be visited.
    for (qsizetype s = sections.size() - 1; s >= 0; --s) {
        if (!sections[s].itemList || sections[s].itemList->isEmpty())
            continue;
        QList<ItemList> &lines = *sections[s].itemList;
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const auto word = items.constFind(lines[i].itemId.value_or(QString()));
            if (word == items.cend())
                continue;
            lines[i].itemStatus = *word;
            // One ready item is enough to move a pending ticket on, and this includes a "Pending"
            // that the waiting stage set just before.
            if (*word == kReady && ticket.localKotStatus == kPending)
                ticket.localKotStatus = kComplete;
            if (StatusCodes::getStatusValue(*word) == kFinalCode)
                lines.removeAt(i);
        }
        if (lines.isEmpty())
            sections.removeAt(s);
    }
    return !sections.isEmpty();
}

} // namespace

void apply(TicketList &tickets, const QHash<QString, TicketWords> &words)
{
    if (words.isEmpty())
        return;
    // The records are shared pointers, so every other holder of a ticket sees these edits too.
    tickets.removeIf([&words](const std::shared_ptr<OrderList> &ticket) {
        const auto found = words.constFind(TicketKey::of(*ticket));
        if (found == words.cend())
            return false;
        if (found->stage == kFinish)
            return true;
        if (!found->stage.isEmpty())
            ticket->localKotStatus = found->stage;
        if (found->ended)
            ticket->isTimerStopped = true;
        return !applyItemWords(*ticket, found->items);
    });
}

} // namespace WaitingChangeOverlay
