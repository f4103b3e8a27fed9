// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/list_looks.h"
#include "model/order_list.h"

#include <QMetaType>
#include <QStringList>

// What changed between two live lists, by ticket (TicketKey): a view that keeps
// something per ticket (a selection, the tickets it has chimed for) adapts it from
// this instead of comparing lists itself. Every list brings fresh records, so a view
// that shows the tickets takes the new list whatever changed.
struct LiveChange
{
    // The lists can't be compared ticket by ticket (the first list, or a key that is
    // repeated): take the list as new.
    bool replaced = false;
    QStringList added;
    QStringList removed;
    // Listed before and after, and shown differently now.
    QStringList changed;

    bool isEmpty() const { return !replaced && added.isEmpty() && removed.isEmpty() && changed.isEmpty(); }

    // The change from a list that looked like `before` to one that looks like `after`;
    // `hadList` false: there was no list yet.
    static LiveChange between(const ListLooks &before, const ListLooks &after, bool hadList = true);
    // The same, working the looks out first.
    static LiveChange between(const TicketList &before, const TicketList &after, bool hadList = true);
    static LiveChange replacement();
    static LiveChange addition(const QString &key);
    static LiveChange removal(const QString &key);
    static LiveChange edit(const QString &key);

    friend bool operator==(const LiveChange &, const LiveChange &) = default;
};

Q_DECLARE_METATYPE(LiveChange)
