// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class LiveFeed;

// Tells when the live board gains tickets it has not shown before, once per live
// fetch that brings any. The first list it sees (after start-up or a login) only
// sets what counts as known. A ticket counts as known once it has been on the
// board, so one that leaves and comes back (finished here before the back office
// caught up, say) is not new again.
class NewTicketWatch : public QObject
{
    Q_OBJECT

public:
    // Watches `live`'s fetches; `live` must outlive the watch.
    explicit NewTicketWatch(LiveFeed &live, QObject *parent = nullptr);

Q_SIGNALS:
    void arrived(int count);

private:
    void takeLiveList();

    LiveFeed &m_live;
    bool m_firstListSeen = false;
    QSet<QString> m_known;
};
