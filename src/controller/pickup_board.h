// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"
#include "status/ticket_status.h"
#include "ticket/pickup_rules.h"
#include "utils/clock.h"
#include "utils/clock_timer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

// What the guests' pick-up screen shows: the orders being prepared and those ready to
// collect, worked out by PickupRules from each list taken in, with the time each
// became ready. A ready order stays called for the keep minutes, then leaves even if
// the list still has it; one that became ready since the first list blinks for a few
// seconds. The window only paints this.
class PickupBoard : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 blinkMs = 6000;

    struct Called
    {
        QString orderId;
        // Newly ready: the window draws the eye to it.
        bool blinking = false;
        friend bool operator==(const Called &, const Called &) = default;
    };

    // `clock` (steady time) must outlive the board.
    PickupBoard(Clock &clock, int keepMinutes, QSet<OrderKind> shownKinds, QObject *parent = nullptr);

    void take(const TicketList &tickets);
    // Empties the board as a new one is: the first list taken in after it calls no order
    // as newly ready (another sign-in or shop is not news to the guests).
    void reset();

    // In the order the list has them.
    const QStringList &preparing() const { return m_preparing; }
    // The most lately ready first.
    const QList<Called> &ready() const { return m_ready; }

Q_SIGNALS:
    // What is shown changed (an order moved, came, left, began or stopped blinking).
    void changed();
    // These orders became ready just now.
    void newlyReady(const QStringList &orderIds);

private:
    // Works out what is shown now from the last list and the clock.
    void settle();

    Clock &m_clock;
    int m_keepMinutes;
    QSet<OrderKind> m_shownKinds;
    bool m_hadList = false;
    QList<PickupOrder> m_orders;
    // When each ready order became ready (steady clock).
    QHash<QString, qint64> m_readySinceMs;
    // Ready at the first list: called, but not news.
    QSet<QString> m_readyAtStart;
    QStringList m_preparing;
    QList<Called> m_ready;
    ClockTimer m_next;
};
