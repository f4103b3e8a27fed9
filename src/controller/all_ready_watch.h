// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class LiveFeed;

// Tells when tickets of the live list become all ready (every item still owed is
// ready, see ExpoRules::allReady), once per live fetch that makes any so. The first
// list it sees (after start-up or a login) only sets what was ready already: a ticket
// all ready then is no news. A ticket that stops being all ready (an item sent back
// to Pending) tells again when it is all ready once more.
class AllReadyWatch : public QObject
{
    Q_OBJECT

public:
    // Watches `live`'s fetches; `live` must outlive the watch.
    explicit AllReadyWatch(LiveFeed &live, QObject *parent = nullptr);

Q_SIGNALS:
    void becameAllReady(int count);

private:
    void takeLiveList();

    LiveFeed &m_live;
    bool m_firstListSeen = false;
    QSet<QString> m_allReady;
};
