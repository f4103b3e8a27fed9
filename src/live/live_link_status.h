// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "live/socket_io_client.h"

class LiveChannel;

// Whether the live board is live: its link to the live-update server is up and the
// last fetch of the live list worked. It follows the live channels it is told to
// watch (the live feed's, while a view on show wants the list) and the outcome of
// every live fetch.
//
//   Connecting    a link is being opened and has not failed yet
//   Live          a link is up and the last live fetch worked
//   NotLoading    a link is up, but the last live fetch failed: the back office
//                 does not answer with the order list (it is asked again)
//   Reconnecting  since the link dropped, for under 30 s
//   Offline       the same for 30 s or more
//   Paused        no link is open, on purpose: another board is on show, and it
//                 fetches only when tapped; "Updated" still tells how old the live
//                 list is.
//
// Each change of state writes one console line; into Reconnecting or Offline, the line
// also says why when a link's last attempt was refused for the server's certificate
// (once for the change, however many attempts fail alike). While reconnecting it
// re-reads the clock at each whole second of trouble, so the seconds shown are never
// more than a second behind.
class LiveLinkStatus : public QObject
{
    Q_OBJECT

public:
    enum class State { Connecting, Live, NotLoading, Reconnecting, Offline, Paused };
    Q_ENUM(State)

    using Clock = std::function<QDateTime()>;
    static constexpr int offlineAfterSeconds = 30;

    explicit LiveLinkStatus(Clock clock = &QDateTime::currentDateTime, QObject *parent = nullptr);

    State state() const { return m_state; }
    // Whole seconds since the trouble began, while Reconnecting; 0 otherwise.
    qint64 troubleSeconds() const { return m_shownSeconds; }
    // When the live list was last fetched; invalid before the first success.
    QDateTime lastUpdate() const { return m_lastUpdate; }
    // When the state last changed; before the first change, when the status was made.
    QDateTime stateSince() const { return m_stateSince; }

    // "Live", "Orders not loading", "Reconnecting · 12 s", "Offline" …
    QString caption() const;
    // The caption of a state, with `seconds` to the next try when reconnecting.
    static QString captionOf(State state, int seconds);
    // "Updated 14:05:09", or "Updated --:--:--" before the first fetch.
    QString updatedCaption() const;

    // Follows `channel` from now until it is destroyed. Call it before the channel
    // opens. While its first link is on the way it gets the benefit of the doubt:
    // after none it shows Connecting, and taking over from a live one it stays Live.
    void watch(LiveChannel *channel);
    // The outcome of a live fetch.
    void fetchSucceeded();
    void fetchFailed();
    // Re-reads the clock (the timer does this by itself; tests with their own clock
    // call it after moving the clock).
    void refresh();

Q_SIGNALS:
    // The state, the seconds or the update time shown changed.
    void changed();

private:
    struct Channel
    {
        const LiveChannel *link = nullptr;
        bool up = false;
        // From the watch until the first link comes up or is known to be late.
        bool opening = true;
        QDateTime openedAt;
    };

    void onChannelState(QObject *channel, SocketIoClient::State state);
    void onChannelLate(QObject *channel);
    void forget(QObject *channel);
    void update(bool updateTimeChanged = false);
    State derivedState() const;
    QString stateLine() const;
    QDateTime troubleStart(const QDateTime &now) const;
    void scheduleTick(const QDateTime &now);

    Clock m_clock;
    QHash<QObject *, Channel> m_channels;
    bool m_everWatched = false;
    bool m_lastFetchOk = true;
    QDateTime m_lastUpdate;
    // When Reconnecting began; invalid outside Reconnecting and Offline.
    QDateTime m_troubleSince;
    State m_state = State::Connecting;
    QDateTime m_stateSince;
    qint64 m_shownSeconds = 0;
    QTimer m_tick;
};
