// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// How each ticket of a list looks on the live board, by ticket (TicketKey): what two
// lists are compared by (see LiveChange). Working it out hashes every field a card
// shows, a millisecond for a thousand tickets, so it is done where a list is read,
// off the screen's thread, and kept with the list on show.
class ListLooks
{
public:
    static ListLooks of(const TicketList &tickets);
    // One ticket's look: its card, and the ticket fields the board's rules read besides.
    static quint64 of(const OrderList &ticket);

    // The same list after some of its tickets changed and some left (the cook's words
    // laid over it): the keys of `tickets`, in order; the looks of those in `touched`
    // worked out again, the others' kept.
    ListLooks refreshed(const TicketList &tickets, const QSet<QString> &touched) const;

    // In list order.
    const QStringList &keys() const { return m_keys; }
    // False when a key repeats: two tickets can't be told apart.
    bool isUnique() const { return m_unique; }
    bool contains(const QString &key) const { return m_looks.contains(key); }
    quint64 looks(const QString &key) const { return m_looks.value(key); }

private:
    void append(const QString &key, quint64 looks);

    QStringList m_keys;
    QHash<QString, quint64> m_looks;
    bool m_unique = true;
};
