// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"
#include "offline_store/outbox_record.h"
#include "ticket/ticket_words.h"

#include <QHash>
#include <QList>
#include <QString>

class Clock;

// The kitchen's changes that reached the back office lately, kept until the live list
// shows them. A live list asked for before a change arrived, but answered after it,
// still shows the old state (a finished ticket on the board again); so what arrived
// is laid over every live list, like a change still waiting, until a list asked for
// after the arrival has come: that list is the back office's word. A finish waits for
// more: until such a list no longer lists the ticket (a back office slow to take it
// off would otherwise bring it back), or keepMs has passed.
class RecentDeliveries
{
public:
    static constexpr qint64 keepMs = 3 * 60 * 1000;

    explicit RecentDeliveries(const Clock &clock);

    // `record` reached the back office after `liveRequestsSent` live lists had been
    // asked for. Notifications set nothing and are not kept.
    void add(const OutboxRecord &record, quint64 liveRequestsSent);

    // What arrived for the tickets of `shopId`, by ticket (TicketKey), oldest first so
    // that the newest word of each kind wins.
    QHash<QString, TicketWords> words(const QString &shopId) const;

    // The back office's answer to live request `request`, as it came (before any
    // filter or overlay): what it agrees with, or what has grown too old, is forgotten.
    void settle(quint64 request, const TicketList &answer);

    bool isEmpty() const { return m_deliveries.isEmpty(); }

private:
    struct Delivery
    {
        OutboxRecord record;
        QString ticket;
        quint64 afterRequest = 0;
        qint64 atSteadyMs = 0;
    };

    static bool agrees(const Delivery &delivery, const OrderList *listed);

    const Clock &m_clock;
    QList<Delivery> m_deliveries;
};
