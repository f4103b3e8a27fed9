// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "model/item_identity.h"
#include "model/ticket_identity.h"

class HomeController;
class OrderList;
class QWidget;

// What the live board's two controls do. Each change is made at once in the
// controller's records of the ticket, the board is redrawn, and the change is then
// handed to the controller's outbox without waiting for it: it is sent until the
// back office has it, and a failure never undoes anything on the board. Only the
// cook can take back a finish, within the kitchen's grace period (see FinishUndo).
//
// What outlives a refresh (the selector's choice, told after the event that made it,
// and the finish question) holds the ticket's identity, never its record: the
// answer lands on the ticket as the controller's live list holds it then, and a
// ticket that left that list is not touched (the question is withdrawn with a toast
// as soon as it leaves).
class KotActions : public QObject
{
    Q_OBJECT

public:
    // `context` is a widget of the board: the confirmation dialog opens over its window.
    // `redraw` draws the controller's live list again.
    KotActions(HomeController *controller, QWidget *context, std::function<void()> redraw, QObject *parent = nullptr);

    // An item's selector: the item takes the word ("Pending" when empty); an item
    // reaching its final word leaves its section, and emptied sections and tickets go.
    // Nothing happens when the ticket or the item is no longer on the live list.
    void chooseItemStatus(const TicketIdentity &ticket, const ItemIdentity &item, const QString &status);
    // The ticket button, by the ticket's stage: "Pending" makes every item ready,
    // "Complete" finishes the ticket (asking first while an item is pending).
    void tapTicketButton(const std::shared_ptr<OrderList> &ticket);

    // The toast that withdraws the finish question of a ticket that left the board.
    static QString finishedElsewhereText(const TicketIdentity &ticket);

    // How long a finished ticket stays on the board, showing its final state.
    static constexpr int removalDelayMs = 1000;

private:
    void setItemStatus(const std::shared_ptr<OrderList> &ticket, int sectionIndex, int itemIndex,
                       const QString &status);
    // Asks before finishing `ticket`; "Yes" finishes the ticket listed then.
    void askToFinish(const TicketIdentity &ticket);
    void markReady(const std::shared_ptr<OrderList> &ticket);
    void finish(const std::shared_ptr<OrderList> &ticket);
    void sendItem(const OrderList &ticket, const std::optional<QString> &itemId, const QString &status,
                  quint64 hold = 0);
    void sendTicket(const OrderList &ticket, const QString &stage, quint64 hold = 0);

    QPointer<HomeController> m_controller;
    QPointer<QWidget> m_context;
    std::function<void()> m_redraw;
};
