// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticket/ticket_rules.h"

#include "model/ticket_key.h"
#include "status/wire_words.h"

namespace TicketRules {

namespace {

// Every item the kitchen still works on (not cancelled), in section and item order.
template <typename Visit>
void forEachWorkedItem(OrderList &ticket, Visit visit)
{
    // `visit` gets the item itself and may change it, but must not add or remove items or sections
    // while the loops run over them.
    if (!ticket.sectionData)
        return;
    for (SectionData &section : *ticket.sectionData) {
        if (!section.itemList)
            continue;
        for (ItemList &item : *section.itemList) {
            if (item.statusOrPending() != ItemStatus::Cancelled)
                visit(item);
        }
    }
}

TicketChange itemChange(const ItemList &item, ItemStatus status)
{
    // An item without an id gives a change with an empty id. The stage only fills its place, as
    // this change is about the item.
    return {TicketChange::Kind::Item, item.itemId.value_or(QString()), status, TicketStage::Pending};
}

TicketChange stageChange(TicketStage stage)
{
    return {TicketChange::Kind::Stage, QString(), ItemStatus::Pending, stage};
}

} // namespace

// Works on a copy and leaves `ticket` as it was. A refused choice (Unknown, or a position that
// doesn't exist) returns that copy unaltered with no changes listed.
TicketStep chooseItemStatus(const OrderList &ticket, int section, int item, ItemStatus chosen)
{
    TicketStep step{ticket, {}, false};
    if (chosen == ItemStatus::Unknown || !ticket.sectionData || section < 0 || section >= ticket.sectionData->size())
        return step;
    QList<SectionData> &sections = *step.ticket.sectionData;
    std::optional<QList<ItemList>> &lines = sections[section].itemList;
    if (!lines || item < 0 || item >= lines->size())
        return step;
    ItemList &line = (*lines)[item];
    line.status = chosen;
    // Made while the item is still on the ticket, so that the change can name it.
    step.changes << itemChange(line, chosen);
    if (WireWords::isFinal(chosen)) {
        // From here `line` no longer refers to the item, and once the section is removed `lines`
        // is gone too, so neither may be used further down.
        lines->removeAt(item);
        if (lines->isEmpty()) {
            // An emptied section goes with its last item: handing over the only item of the only
            // section leaves no sections, and the ticket leaves the board.
            sections.removeAt(section);
            step.leaves = sections.isEmpty();
        }
    }
    // One Ready item is enough to move the ticket on. Only the item's change is listed; the stage
    // follows from it, as settleStage also works it out.
    if (chosen == ItemStatus::Ready)
        step.ticket.stage = TicketStage::Complete;
    return step;
}

TicketStep markReady(const OrderList &ticket)
{
    TicketStep step{ticket, {}, false};
    step.ticket.stage = TicketStage::Complete;
    // Cancelled items keep their status and get no change: two open items and one cancelled give
    // two item changes, then the stage change.
    forEachWorkedItem(step.ticket, [&step](ItemList &item) {
        item.status = ItemStatus::Ready;
        step.changes << itemChange(item, ItemStatus::Ready);
    });
    step.changes << stageChange(TicketStage::Complete);
    return step;
}

TicketStep finish(const OrderList &ticket)
{
    TicketStep step{ticket, {}, false};
    step.ticket.stage = TicketStage::Finish;
    // The closing word depends on the kind of order, so it is worked out once and given to every
    // item that isn't cancelled.
    const ItemStatus last = WireWords::finalStatus(WireWords::orderKind(ticket.orderType));
    // Unlike in chooseItemStatus, items given their final status stay on the ticket here, and
    // `leaves` stays false.
    forEachWorkedItem(step.ticket, [&step, last](ItemList &item) {
        item.status = last;
        step.changes << itemChange(item, last);
    });
    step.ticket.isTimerStopped = true;
    // The end time and the stage come after all the item changes, so two worked items make four
    // changes with the stage last.
    step.changes << TicketChange{TicketChange::Kind::EndTime, QString(), ItemStatus::Pending, TicketStage::Finish}
                 << stageChange(TicketStage::Finish);
    return step;
}

bool hasPendingItem(const OrderList &ticket)
{
    if (!ticket.sectionData)
        return false;
    // Goes by the items alone: the ticket's own stage and status word are not looked at.
    for (const SectionData &section : *ticket.sectionData) {
        for (const ItemList &item : section.itemList.value_or(QList<ItemList>())) {
            if (item.statusOrPending() == ItemStatus::Pending)
                return true;
        }
    }
    return false;
}

OrderList settleStage(const OrderList &ticket)
{
    OrderList settled = ticket;
    // A finished ticket stays finished even if it still lists a Ready item.
    if (!ticket.sectionData || ticket.stage == TicketStage::Finish)
        return settled;
    for (const SectionData &section : *ticket.sectionData) {
        for (const ItemList &item : section.itemList.value_or(QList<ItemList>())) {
            // The stage only ever moves to Complete here; with no Ready item it stays as it came
            // and is not set back.
            if (item.statusOrPending() == ItemStatus::Ready) {
                settled.stage = TicketStage::Complete;
                return settled;
            }
        }
    }
    return settled;
}

// Lays words still waiting to be sent over a ticket. No changes are listed in the step, since
// these are already waiting.
TicketStep applyWaiting(const OrderList &ticket, const TicketWords &words)
{
    TicketStep step{ticket, {}, false};
    OrderList &after = step.ticket;
    // Only words with a code are ever sent, so a waiting stage word is always known.
    if (const auto stage = WireWords::stage(words.stage)) {
        // The ticket goes whichever items it has, so the item words need no look.
        if (*stage == TicketStage::Finish) {
            step.leaves = true;
            return step;
        }
        // Must come before the items: a Ready item raises the stage below only if it is still
        // Pending at that point.
        after.stage = *stage;
    }
    if (words.ended)
        after.isTimerStopped = true;
    // A ticket that came without sections returns here with `leaves` false; otherwise the test at
    // the end would take it for one that has been emptied.
    if (words.items.isEmpty() || !after.sectionData || after.sectionData->isEmpty())
        return step;
    QList<SectionData> &sections = *after.sectionData;
    for (qsizetype s = sections.size() - 1; s >= 0; --s) {
        // A section that came empty is left standing, so it also keeps the ticket from leaving.
        if (!sections[s].itemList || sections[s].itemList->isEmpty())
            continue;
        QList<ItemList> &lines = *sections[s].itemList;
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            // An item without an id is looked up under the empty id, the same one itemChange gives
            // it.
            const auto word = words.items.constFind(lines[i].itemId.value_or(QString()));
            if (word == words.items.cend())
                continue;
            // The word as the cook chose it, shown as such even when unknown here.
            lines[i].readStatusWord(*word);
            const ItemStatus status = lines[i].statusOrPending();
            if (status == ItemStatus::Ready && after.stage == TicketStage::Pending)
                after.stage = TicketStage::Complete;
            if (WireWords::isFinal(status))
                lines.removeAt(i);
        }
        if (lines.isEmpty())
            sections.removeAt(s);
    }
    step.leaves = sections.isEmpty();
    return step;
}

void applyWaiting(TicketList &tickets, const QHash<QString, TicketWords> &words)
{
    if (words.isEmpty())
        return;
    // Tickets that stay are changed through their shared pointer, so every holder of the ticket
    // sees the new state. One that leaves is only dropped from the list, its object unaltered.
    tickets.removeIf([&words](const std::shared_ptr<OrderList> &ticket) {
        const auto found = words.constFind(TicketKey::of(*ticket));
        if (found == words.cend())
            return false;
        TicketStep step = applyWaiting(*ticket, *found);
        if (step.leaves)
            return true;
        *ticket = std::move(step.ticket);
        return false;
    });
}

} // namespace TicketRules
