// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/kitchen_actions.h"

#include "controller/finish_undo.h"
#include "controller/kitchen_changes.h"
#include "controller/live_feed.h"
#include "settings/kitchen_settings.h"
#include "settings/shop_context.h"

#include <QPointer>
#include <QTimer>

namespace {

// The item's name as the ticket lists it, for the list of waiting changes.
QString itemName(const OrderList &ticket, const QString &itemId)
{
    for (const SectionData &section : ticket.sectionData.value_or(QList<SectionData>())) {
        for (const ItemList &item : section.itemList.value_or(QList<ItemList>())) {
            if (item.itemId.value_or(QString()) == itemId)
                return item.itemName.value_or(QString());
        }
    }
    return {};
}

} // namespace

KitchenActions::KitchenActions(LiveFeed &live, KitchenChanges &changes, FinishUndo &undo,
                               const KitchenSettings &kitchen, const ShopContext &shop, QObject *parent)
    : QObject(parent)
    , m_live(live)
    , m_changes(changes)
    , m_undo(undo)
    , m_kitchen(kitchen)
    , m_shop(shop)
{
}

void KitchenActions::chooseItemStatus(const TicketIdentity &ticket, const ItemIdentity &item, ItemStatus chosen)
{
    const std::shared_ptr<OrderList> listed = ticket.findIn(m_live.tickets());
    if (!listed)
        return;
    const auto place = item.findIn(*listed);
    if (!place)
        return;
    TicketStep step = TicketRules::chooseItemStatus(*listed, place->first, place->second, chosen);
    // Sent while the item is still on the ticket, so that the change can name it.
    send(*listed, step.changes);
    if (step.leaves)
        m_live.remove(listed);
    else
        m_live.replaceTicket(listed, std::move(step.ticket));
}

void KitchenActions::markReady(const std::shared_ptr<OrderList> &ticket)
{
    if (!ticket)
        return;
    TicketStep step = TicketRules::markReady(*ticket);
    if (!m_live.replaceTicket(ticket, step.ticket))
        *ticket = step.ticket;
    send(*ticket, step.changes);
}

void KitchenActions::finish(const std::shared_ptr<OrderList> &ticket)
{
    if (!ticket)
        return;
    // With a grace period the finish's changes wait, held, so that it can be taken
    // back; kept before anything changes, so that taking it back restores this state.
    // Held changes are found again by their ticket id, so a ticket without one is sent
    // at once: taking it back would also forget the finishes of other such tickets.
    const int graceMs = m_kitchen.undoSeconds() * 1000;
    const bool canTakeBack = graceMs > 0 && !ticket->kotId.value_or(QString()).isEmpty();
    const quint64 hold = canTakeBack ? m_undo.keep(ticket, m_shop.shopId(), graceMs) : 0;
    TicketStep step = TicketRules::finish(*ticket);
    if (!m_live.replaceTicket(ticket, step.ticket))
        *ticket = step.ticket;
    send(*ticket, step.changes, hold);
    // The card shows its final state for a moment. A refetch in between has already
    // replaced the ticket, and then there is nothing to remove.
    QTimer::singleShot(removalDelayMs, &m_live, [live = QPointer<LiveFeed>(&m_live), ticket] {
        if (live)
            live->remove(ticket);
    });
}

void KitchenActions::send(const OrderList &ticket, const QList<TicketChange> &changes, quint64 hold)
{
    const QString kotId = ticket.kotId.value_or(QString());
    const QString orderId = ticket.orderId.value_or(QString());
    const QString shopId = m_shop.shopId();
    for (const TicketChange &change : changes) {
        switch (change.kind) {
        case TicketChange::Kind::Item:
            m_changes.updateStatus(kotId, change.itemId, change.status, shopId, orderId, hold,
                                   itemName(ticket, change.itemId));
            break;
        case TicketChange::Kind::Stage: m_changes.updateKotStatus(kotId, change.stage, shopId, orderId, hold); break;
        case TicketChange::Kind::EndTime: m_changes.stopTimerForKot(orderId, kotId, shopId, hold); break;
        }
    }
}
