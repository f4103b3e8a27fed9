// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/new_ticket_watch.h"

#include "controller/live_feed.h"

NewTicketWatch::NewTicketWatch(LiveFeed &live, QObject *parent)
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

void NewTicketWatch::takeLiveList()
{
    int fresh = 0;
    for (const auto &ticket : m_live.tickets()) {
        // A ticket without a number can't be told apart from the next one: it never
        // counts as new, so it can't chime at every refresh.
        if (ticket->kotId.value_or(QString()).isEmpty())
            continue;
        const QString key = ticket->orderId.value_or(QString()) + QLatin1Char('/') + *ticket->kotId;
        if (!m_known.contains(key)) {
            m_known.insert(key);
            ++fresh;
        }
    }
    if (m_firstListSeen && fresh > 0)
        Q_EMIT arrived(fresh);
    m_firstListSeen = true;
}
