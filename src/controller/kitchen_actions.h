// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/item_identity.h"
#include "model/order_list.h"
#include "model/ticket_identity.h"
#include "ticket/ticket_rules.h"

#include <QObject>
#include <memory>

class FinishUndo;
class KitchenChanges;
class KitchenSettings;
class LiveFeed;
class ShopContext;

// Carries out what a cook asks of a live ticket: the rule (TicketRules) makes the new
// record, which replaces the live list's record at once (so every view of the list
// shows it), and the changes go to the outbox without waiting for it: they are sent
// until the back office has them, and a failure never undoes anything on the board.
// Only the cook can take back a finish, within the kitchen's grace period (see
// FinishUndo). Asking the cook first is the screen's business.
class KitchenActions : public QObject
{
    Q_OBJECT

public:
    // Changes `live`'s records and sends through `changes`; a finish can be taken back
    // through `undo` for as long as `kitchen` says; the changes name `shop`. Each must
    // outlive this.
    KitchenActions(LiveFeed &live, KitchenChanges &changes, FinishUndo &undo, const KitchenSettings &kitchen,
                   const ShopContext &shop, QObject *parent = nullptr);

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

    LiveFeed &m_live;
    KitchenChanges &m_changes;
    FinishUndo &m_undo;
    const KitchenSettings &m_kitchen;
    const ShopContext &m_shop;
};
