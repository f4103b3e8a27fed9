// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/live_change.h"

#include "board/card_fingerprint.h"
#include "model/ticket_key.h"

#include <QHash>

namespace {

// What a ticket looks like on the live board: its card, and the ticket fields the
// board's rules read besides.
quint64 looks(const OrderList &ticket)
{
    quint64 hash = CardFingerprint::of(ticket);
    hash ^= qHash(ticket.kotStatus.value_or(QString()), ticket.kotStatus ? 1U : 0U) * 0x9e3779b97f4a7c15ULL;
    return hash ^ (ticket.isTimerStopped ? 0x5bd1e995ULL : 0);
}

// The tickets by key; false when a key repeats.
bool byKey(const TicketList &tickets, QHash<QString, const OrderList *> &keyed)
{
    keyed.reserve(tickets.size());
    for (const auto &ticket : tickets) {
        const QString key = TicketKey::of(*ticket);
        if (keyed.contains(key))
            return false;
        keyed.insert(key, ticket.get());
    }
    return true;
}

} // namespace

LiveChange LiveChange::between(const TicketList &before, const TicketList &after, bool hadList)
{
    QHash<QString, const OrderList *> old;
    QHash<QString, const OrderList *> now;
    if (!hadList || !byKey(before, old) || !byKey(after, now))
        return replacement();
    LiveChange change;
    for (const auto &ticket : after) {
        const QString key = TicketKey::of(*ticket);
        const OrderList *was = old.value(key);
        if (!was)
            change.added.append(key);
        else if (looks(*was) != looks(*ticket))
            change.changed.append(key);
    }
    for (const auto &ticket : before) {
        const QString key = TicketKey::of(*ticket);
        if (!now.contains(key))
            change.removed.append(key);
    }
    return change;
}

LiveChange LiveChange::replacement()
{
    LiveChange change;
    change.replaced = true;
    return change;
}

LiveChange LiveChange::addition(const QString &key)
{
    LiveChange change;
    change.added = {key};
    return change;
}

LiveChange LiveChange::removal(const QString &key)
{
    LiveChange change;
    change.removed = {key};
    return change;
}

LiveChange LiveChange::edit(const QString &key)
{
    LiveChange change;
    change.changed = {key};
    return change;
}
