// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/kitchen_actions.h"

#include "controller/finish_undo.h"
#include "controller/home_controller.h"
#include "settings/current_shop_id.h"
#include "settings/kitchen_settings.h"
#include "status/wire_words.h"

#include <QTimer>

KitchenActions::KitchenActions(HomeController *controller, std::function<void()> redraw, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_redraw(std::move(redraw))
{
}

void KitchenActions::chooseItemStatus(const TicketIdentity &ticket, const ItemIdentity &item, ItemStatus chosen)
{
    if (!m_controller)
        return;
    const std::shared_ptr<OrderList> listed = ticket.findIn(m_controller->kotList());
    if (!listed)
        return;
    const auto place = item.findIn(*listed);
    if (!place)
        return;
    TicketStep step = TicketRules::chooseItemStatus(*listed, place->first, place->second, chosen);
    // Sent while the item is still on the ticket, so that the change can name it.
    send(*listed, step.changes);
    *listed = std::move(step.ticket);
    // Taking the ticket off the list redraws the board by itself.
    if (!(step.leaves && m_controller->removeFromKotList(listed)))
        m_redraw();
}

void KitchenActions::markReady(const std::shared_ptr<OrderList> &ticket)
{
    if (!m_controller || !ticket)
        return;
    TicketStep step = TicketRules::markReady(*ticket);
    *ticket = std::move(step.ticket);
    m_redraw();
    send(*ticket, step.changes);
}

void KitchenActions::finish(const std::shared_ptr<OrderList> &ticket)
{
    if (!m_controller || !ticket)
        return;
    // With a grace period the finish's changes wait, held, so that it can be taken
    // back; kept before anything changes, so that taking it back restores this state.
    // Held changes are found again by their ticket id, so a ticket without one is sent
    // at once: taking it back would also forget the finishes of other such tickets.
    const int graceMs = KitchenSettings::instance()->undoSeconds() * 1000;
    const bool canTakeBack = graceMs > 0 && !ticket->kotId.value_or(QString()).isEmpty();
    const quint64 hold = canTakeBack ? m_controller->finishUndo()->keep(ticket, currentShopId(), graceMs) : 0;
    TicketStep step = TicketRules::finish(*ticket);
    *ticket = std::move(step.ticket);
    m_redraw();
    send(*ticket, step.changes, hold);
    // The card shows its final state for a moment. A refetch in between has already
    // replaced the ticket, and then there is nothing to remove.
    QTimer::singleShot(removalDelayMs, m_controller.data(), [controller = m_controller, ticket] {
        if (controller)
            controller->removeFromKotList(ticket);
    });
}

void KitchenActions::send(const OrderList &ticket, const QList<TicketChange> &changes, quint64 hold)
{
    const QString kotId = ticket.kotId.value_or(QString());
    const QString orderId = ticket.orderId.value_or(QString());
    const QString shopId = currentShopId();
    for (const TicketChange &change : changes) {
        switch (change.kind) {
        case TicketChange::Kind::Item:
            m_controller->updateStatus(kotId, change.itemId, WireWords::itemWord(change.status), shopId, orderId, hold);
            break;
        case TicketChange::Kind::Stage:
            m_controller->updateKotStatus(kotId, WireWords::stageWord(change.stage), shopId, orderId, hold);
            break;
        case TicketChange::Kind::EndTime: m_controller->stopTimerForKot(orderId, kotId, shopId, hold); break;
        }
    }
}
