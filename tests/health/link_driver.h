// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fake_clock.h"
#include "live/live_channel.h"
#include "live/live_link_status.h"
#include "settings/shop_context.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <memory>

// Plays the live feed's part for a LiveLinkStatus on a FakeClock: channels that are
// never opened, whose signals the test sends, and fetch outcomes. The status reads
// the fake clock's wall time.
class LinkDriver
{
public:
    enum class Event {
        Watch, // a new channel is watched
        Up,    // the last channel's link is up
        Down,  // the link dropped; the client tries again at once
        Late,  // the first link did not come within its wait
        Gone,  // the last channel is deleted: no view wants the list
        FetchOk,
        FetchFailed,
        Tick, // only the clock moved: the status re-reads it, as its own timer does
    };

    struct Step
    {
        qint64 atMs; // from the start of the script
        Event event;
    };

    explicit LinkDriver(FakeClock &clock)
        : m_clock(clock)
        , m_startMs(clock.steady)
        , m_status([&clock] { return QDateTime::fromMSecsSinceEpoch(clock.wall); })
    {
    }
    ~LinkDriver() { qDeleteAll(m_channels); }

    LinkDriver(const LinkDriver &) = delete;
    LinkDriver &operator=(const LinkDriver &) = delete;

    LiveLinkStatus &status() { return m_status; }

    // Moves the clock to `ms` after the start (never back).
    void moveTo(qint64 ms) { m_clock.advance(qMax<qint64>(0, m_startMs + ms - m_clock.steady)); }

    void play(const QList<Step> &steps)
    {
        for (const Step &step : steps) {
            moveTo(step.atMs);
            run(step.event);
        }
    }

    void run(Event event)
    {
        LiveChannel *last = m_channels.isEmpty() ? nullptr : m_channels.last();
        switch (event) {
        case Event::Watch:
            m_channels.append(new LiveChannel(QString(), m_shop, &m_owner));
            m_status.watch(m_channels.last());
            break;
        case Event::Up: Q_EMIT last->stateChanged(SocketIoClient::State::Connected); break;
        case Event::Down: Q_EMIT last->stateChanged(SocketIoClient::State::Connecting); break;
        case Event::Late: Q_EMIT last->notConnectedAfterOpen(); break;
        case Event::Gone:
            m_channels.removeLast();
            delete last;
            break;
        case Event::FetchOk: m_status.fetchSucceeded(); break;
        case Event::FetchFailed: m_status.fetchFailed(); break;
        case Event::Tick: m_status.refresh(); break;
        }
    }

private:
    FakeClock &m_clock;
    qint64 m_startMs;
    const ShopContext m_shop{QStringLiteral("42")};
    LiveLinkStatus m_status;
    QObject m_owner;
    QList<LiveChannel *> m_channels;
};

Q_DECLARE_METATYPE(QList<LinkDriver::Step>)
