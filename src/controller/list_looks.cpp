// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/list_looks.h"

#include "board/card_fingerprint.h"
#include "model/ticket_key.h"

// Builds one 64-bit hash per ticket, stored by key beside the keys in list order. Both list
// builders go through append, which also notices repeated keys; refreshed differs only in reusing
// hashes it already has.
ListLooks ListLooks::of(const TicketList &tickets)
{
    ListLooks looks;
    looks.m_keys.reserve(tickets.size());
    looks.m_looks.reserve(tickets.size());
    for (const auto &ticket : tickets)
        looks.append(TicketKey::of(*ticket), of(*ticket));
    return looks;
}

quint64 ListLooks::of(const OrderList &ticket)
{
    quint64 hash = CardFingerprint::of(ticket);
    // The seed is 1 for a set status and 0 for none, because value_or alone would make a missing
    // status and an empty one the same input.
    hash ^= qHash(ticket.kotStatus.value_or(QString()), ticket.kotStatus ? 1U : 0U) * 0x9e3779b97f4a7c15ULL;
    return hash ^ (ticket.isTimerStopped ? 0x5bd1e995ULL : 0);
}

ListLooks ListLooks::refreshed(const TicketList &tickets, const QSet<QString> &touched) const
{
    ListLooks looks;
    looks.m_keys.reserve(tickets.size());
    looks.m_looks.reserve(tickets.size());
    for (const auto &ticket : tickets) {
        const QString key = TicketKey::of(*ticket);
        const auto kept = m_looks.constFind(key);
        // The old look is read only when the key was found. A changed ticket whose key is not in
        // `touched` keeps its old look, so callers must name every one.
        looks.append(key, touched.contains(key) || kept == m_looks.cend() ? of(*ticket) : *kept);
    }
    return looks;
}

void ListLooks::append(const QString &key, quint64 looks)
{
    m_keys.append(key);
    // Must come before the insert, after which the key would always be found. On a repeat, m_keys
    // holds the key twice and m_looks only the later look.
    if (m_looks.contains(key))
        m_unique = false;
    m_looks.insert(key, looks);
}
