// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/all_ready_watch.h"

#include "controller/live_feed.h"
#include "model/ticket_key.h"
#include "ticket/expo_rules.h"

AllReadyWatch::AllReadyWatch(LiveFeed &live, QObject *parent)
    : QObject(parent)
    , m_live(live)
{
    // Every fetch taken in, the same list again included: the first one after the watch
    // starts is what the kitchen has, whether or not it changed anything.
    connect(&live, &LiveFeed::fetchSettled, this, [this](Settled::Outcome outcome) {
        if (outcome == Settled::Outcome::Applied)
            takeLiveList();
    });
}

void AllReadyWatch::takeLiveList()
{
    QSet<QString> now;
    int fresh = 0;
    for (const auto &ticket : m_live.tickets()) {
        if (!ExpoRules::allReady(*ticket))
            continue;
        const QString key = TicketKey::of(*ticket);
        now.insert(key);
        if (!m_allReady.contains(key))
            ++fresh;
    }
    m_allReady = now;
    if (m_firstListSeen && fresh > 0)
        Q_EMIT becameAllReady(fresh);
    m_firstListSeen = true;
}
