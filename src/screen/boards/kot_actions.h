// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "controller/kitchen_actions.h"
#include "model/item_identity.h"
#include "model/ticket_identity.h"
#include "status/ticket_status.h"

class KitchenSettings;
class LiveFeed;
class OrderList;
class QWidget;

// The live board's two controls. The changes themselves are the kitchen's
// (KitchenActions); the screen only turns the selector's word into a status and asks
// before finishing a ticket with a pending item.
//
// What outlives a refresh (the selector's choice, told after the event that made it,
// and the finish question) holds the ticket's identity, never its record: the
// answer lands on the ticket as the live list holds it then, and a
// ticket that left that list is not touched (the question is withdrawn with a toast
// as soon as it leaves).
class KotActions : public QObject
{
    Q_OBJECT

public:
    // `context` is a widget of the board: the confirmation dialog opens over its window.
    // The gestures go to `actions` on `live`'s tickets; the question's keys are
    // `kitchen`'s. Each must outlive this.
    KotActions(LiveFeed &live, KitchenActions &actions, const KitchenSettings &kitchen, QWidget *context,
               QObject *parent = nullptr);

    // An item's selector: the item takes the status chosen.
    void chooseItemStatus(const TicketIdentity &ticket, const ItemIdentity &item, ItemStatus status);
    // The ticket button, by the ticket's stage: a pending ticket gets every item
    // ready, a complete one is finished (asking first while an item is pending).
    void tapTicketButton(const std::shared_ptr<OrderList> &ticket);

    // The toast that withdraws the finish question of a ticket that left the board.
    static QString finishedElsewhereText(const TicketIdentity &ticket);

    // How long a finished ticket stays on the board, showing its final state.
    static constexpr int removalDelayMs = KitchenActions::removalDelayMs;

    // Asks before finishing `ticket`, with the usual question or `question`; "Yes"
    // finishes the ticket listed then.
    void askToFinish(const TicketIdentity &ticket, const std::optional<QString> &question = std::nullopt);

private:
    LiveFeed &m_live;
    KitchenActions &m_actions;
    const KitchenSettings &m_kitchen;
    QPointer<QWidget> m_context;
};
