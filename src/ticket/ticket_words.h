// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

// What the cook chose for one ticket, as far as changes of it still wait for the
// back office: the newest word of each kind.
struct TicketWords
{
    // The newest stage word ("Pending", "Complete", "Finish"); empty when none waits.
    QString stage;
    // Item id → the newest status word chosen for it.
    QHash<QString, QString> items;
    // The ticket's end time waits.
    bool ended = false;

    // `newer` said later: its words win where it has any.
    void takeOver(const TicketWords &newer)
    {
        if (!newer.stage.isEmpty())
            stage = newer.stage;
        for (auto it = newer.items.cbegin(); it != newer.items.cend(); ++it)
            items.insert(it.key(), it.value());
        ended = ended || newer.ended;
    }

    friend bool operator==(const TicketWords &, const TicketWords &) = default;
};
