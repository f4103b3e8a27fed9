// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/live_link_status.h"

#include "live/live_channel.h"
#include "utils/console.h"

#include <QMetaEnum>
#include <algorithm>

namespace {
// A little past the whole second, so that the clock read then has surely crossed it.
constexpr int kTickMarginMs = 5;
} // namespace

// The clock is read in the initialiser list, which works only because m_clock is declared before
// m_stateSince.
LiveLinkStatus::LiveLinkStatus(Clock clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_stateSince(m_clock())
{
    m_tick.setSingleShot(true);
    connect(&m_tick, &QTimer::timeout, this, &LiveLinkStatus::refresh);
}

QString LiveLinkStatus::caption() const
{
    return captionOf(m_state, m_shownSeconds);
}

QString LiveLinkStatus::captionOf(State state, int seconds)
{
    switch (state) {
    case State::Connecting: return tr("Connecting", "the live link");
    case State::Live: return tr("Live", "the live link is up");
    case State::NotLoading: return tr("Orders not loading");
    case State::Reconnecting: return tr("Reconnecting \u00B7 %1 s").arg(seconds);
    case State::Offline: return tr("Offline", "the live link");
    case State::Paused: return tr("Paused", "the live link");
    }
    return {};
}

QString LiveLinkStatus::updatedCaption() const
{
    return tr("Updated %1", "%1: the time of the last update")
        .arg(m_lastUpdate.isValid() ? m_lastUpdate.toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("--:--:--"));
}

void LiveLinkStatus::watch(LiveChannel *channel)
{
    const bool up = channel->state() == SocketIoClient::State::Connected;
    // A channel that is already connected skips the opening phase; another counts as opening from
    // this moment.
    m_channels.insert(channel, Channel{channel, up, !up, m_clock()});
    m_everWatched = true;
    connect(channel, &LiveChannel::stateChanged, this,
            [this, channel](SocketIoClient::State state) { onChannelState(channel, state); });
    connect(channel, &LiveChannel::notConnectedAfterOpen, this, [this, channel] { onChannelLate(channel); });
    connect(channel, &QObject::destroyed, this, &LiveLinkStatus::forget);
    update();
}

void LiveLinkStatus::fetchSucceeded()
{
    m_lastFetchOk = true;
    m_lastUpdate = m_clock();
    // A second success leaves state and seconds alone, so changed() has to be asked for.
    update(true);
}

void LiveLinkStatus::fetchFailed()
{
    m_lastFetchOk = false;
    update();
}

void LiveLinkStatus::refresh()
{
    update();
}

void LiveLinkStatus::onChannelState(QObject *channel, SocketIoClient::State state)
{
    const auto found = m_channels.find(channel);
    if (found == m_channels.end())
        return;
    found->up = state == SocketIoClient::State::Connected;
    // A link, or a first attempt that failed, ends the benefit of the doubt.
    if (found->up || state == SocketIoClient::State::Reconnecting)
        found->opening = false;
    update();
}

void LiveLinkStatus::onChannelLate(QObject *channel)
{
    const auto found = m_channels.find(channel);
    if (found == m_channels.end())
        return;
    found->opening = false;
    update();
}

// Runs from QObject's destructor, when the LiveChannel part is already gone: the pointer serves
// only as a key. The entry has to go before update(), which may call into the links still listed.
void LiveLinkStatus::forget(QObject *channel)
{
    if (m_channels.remove(channel))
        update();
}

// Depends on the state shown so far as well as on the channels. It never returns Offline: update()
// makes that out of Reconnecting once enough time has passed.
LiveLinkStatus::State LiveLinkStatus::derivedState() const
{
    // Tells the start, before a channel was ever watched, from a pause after the last one went.
    if (!m_everWatched)
        return State::Connecting;
    if (m_channels.isEmpty())
        return State::Paused;
    const bool up = std::any_of(m_channels.cbegin(), m_channels.cend(), [](const Channel &c) { return c.up; });
    // With the link up, a failing fetch is the back office's trouble, not the link's.
    if (up)
        return m_lastFetchOk ? State::Live : State::NotLoading;
    const bool opening =
        std::any_of(m_channels.cbegin(), m_channels.cend(), [](const Channel &c) { return c.opening; });
    // Trouble already shown stays until a link is really up.
    const bool troubled = m_state == State::Reconnecting || m_state == State::Offline;
    // A handover stays Live only if the new channel is watched before the old one is destroyed;
    // the other way round the state passes through Paused and then shows Connecting.
    if (opening && m_lastFetchOk && !troubled)
        return m_state == State::Live ? State::Live : State::Connecting;
    return State::Reconnecting;
}

// Relies on update() not having stored the new state yet. A channel watched at 10:00:00 and
// reported late at 10:00:03 makes the count begin at 3 s, not at 0.
QDateTime LiveLinkStatus::troubleStart(const QDateTime &now) const
{
    // Trouble found while links were still being opened dates from the first opening.
    if (m_state != State::Connecting)
        return now;
    QDateTime start = now;
    for (const Channel &channel : m_channels)
        start = std::min(start, channel.openedAt);
    return start;
}

// Every input ends here, the timer included. The new state is stored before the console line and
// the signal, since stateLine() and whoever hears changed() read the members.
void LiveLinkStatus::update(bool updateTimeChanged)
{
    const QDateTime now = m_clock();
    State next = derivedState();
    qint64 seconds = 0;
    if (next == State::Reconnecting || next == State::Offline) {
        // Set once per spell of trouble, so that further failed attempts don't restart the count.
        if (!m_troubleSince.isValid())
            m_troubleSince = troubleStart(now);
        // Held at zero in case the clock is set back.
        seconds = std::max<qint64>(0, m_troubleSince.secsTo(now));
        // Trouble since 12:00:00 shows 29 s at 12:00:29 and becomes Offline at 12:00:30, where no
        // seconds are shown.
        if (seconds >= offlineAfterSeconds) {
            next = State::Offline;
            seconds = 0;
        }
    } else {
        m_troubleSince = QDateTime();
    }

    const bool stateChanged = next != m_state;
    const bool secondsChanged = seconds != m_shownSeconds;
    if (stateChanged)
        m_stateSince = now;
    m_state = next;
    m_shownSeconds = seconds;
    scheduleTick(now);
    if (stateChanged)
        Console::line(stateLine());
    if (stateChanged || secondsChanged || updateTimeChanged)
        Q_EMIT changed();
}

QString LiveLinkStatus::stateLine() const
{
    const QString line =
        QStringLiteral("live link: %1").arg(QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(m_state))));
    if (m_state != State::Reconnecting && m_state != State::Offline)
        return line;
    for (const Channel &channel : m_channels) {
        // The client stores the refusal before it announces Reconnecting, so it can be read here
        // already. With several refused links the first in the hash's order is named.
        if (const QString refusal = channel.link->certificateRefusal(); !refusal.isEmpty())
            return line + QStringLiteral(" (") + refusal + QLatin1Char(')');
    }
    return line;
}

void LiveLinkStatus::scheduleTick(const QDateTime &now)
{
    if (m_state == State::Reconnecting) {
        // 12,340 ms into the trouble, 340 ms of the second are gone: the timer waits 660 + 5 ms
        // and fires just past 13 s. Each update() sets the single-shot timer anew.
        const qint64 intoSecond = std::max<qint64>(0, m_troubleSince.msecsTo(now)) % 1000;
        m_tick.start(int(1000 - intoSecond) + kTickMarginMs);
    } else {
        // Offline shows no count, so it needs no tick; a channel's signal ends it.
        m_tick.stop();
    }
}
