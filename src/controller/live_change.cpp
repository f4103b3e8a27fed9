// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/live_change.h"

// Compares two lists by key and look in two passes, one over each list's keys. With A and B
// before, and a different-looking B and C after, `added` holds C, `changed` B and `removed` A.
LiveChange LiveChange::between(const ListLooks &before, const ListLooks &after, bool hadList)
{
    // With a repeated key, one look would stand for two tickets, so no comparison by key is tried.
    if (!hadList || !before.isUnique() || !after.isUnique())
        return replacement();
    LiveChange change;
    for (const QString &key : after.keys()) {
        // Asked first because looks() gives 0 for an unknown key, which would read as a changed
        // ticket.
        if (!before.contains(key))
            change.added.append(key);
        else if (before.looks(key) != after.looks(key))
            change.changed.append(key);
    }
    for (const QString &key : before.keys()) {
        if (!after.contains(key))
            change.removed.append(key);
    }
    // Order is not compared: the same tickets with the same looks in another order give an empty
    // change.
    return change;
}

LiveChange LiveChange::between(const TicketList &before, const TicketList &after, bool hadList)
{
    return between(ListLooks::of(before), ListLooks::of(after), hadList);
}

LiveChange LiveChange::replacement()
{
    LiveChange change;
    // The key lists stay empty; this flag alone keeps isEmpty() false.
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
