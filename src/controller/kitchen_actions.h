// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/item_identity.h"
#include "model/order_list.h"
#include "model/ticket_identity.h"
#include "ticket/ticket_rules.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class HomeController;
class KitchenSettings;
class ShopContext;

// Carries out what a cook asks of a live ticket: the rule (TicketRules) makes the new
// record, which replaces the controller's record at once; the board is redrawn and
// the changes go to the controller's outbox without waiting for it: they are sent
// until the back office has them, and a failure never undoes anything on the board.
// Only the cook can take back a finish, within the kitchen's grace period (see
// FinishUndo). Asking the cook first is the screen's business.
class KitchenActions : public QObject
{
    Q_OBJECT

public:
    // `redraw` draws the controller's live list again. A finish can be taken back for
    // as long as `kitchen` says; the changes name `shop`. Both must outlive this.
    KitchenActions(HomeController *controller, const KitchenSettings &kitchen, const ShopContext &shop,
                   std::function<void()> redraw, QObject *parent = nullptr);

    // The item takes `chosen`; one reaching its final status leaves its section, and
    // emptied sections and tickets go. Nothing happens when the ticket or the item is
    // no longer on the live list, or for an unknown status.
    void chooseItemStatus(const TicketIdentity &ticket, const ItemIdentity &item, ItemStatus chosen);
    // Every item not cancelled becomes ready, and the ticket complete.
    void markReady(const std::shared_ptr<OrderList> &ticket);
    // The ticket is finished: it shows its final state for removalDelayMs, then leaves.
    void finish(const std::shared_ptr<OrderList> &ticket);

    // How long a finished ticket stays on the board, showing its final state.
    static constexpr int removalDelayMs = 1000;

private:
    void send(const OrderList &ticket, const QList<TicketChange> &changes, quint64 hold = 0);

    QPointer<HomeController> m_controller;
    const KitchenSettings &m_kitchen;
    const ShopContext &m_shop;
    std::function<void()> m_redraw;
};
