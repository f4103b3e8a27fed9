// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "live/live_link_status.h"

#include <QString>
#include <optional>

// How the program is, at one moment, in the figures the restaurant's monitoring
// reads: nothing of the shop's accounts, tickets or addresses, only counts, ages and
// states. Times are in milliseconds; the answers give them in whole seconds.
struct HealthFigures
{
    // A link that is down (Offline) or up but not bringing the orders (NotLoading)
    // for this long means the board may be missing orders: unhealthy.
    static constexpr qint64 failingAfterMs = qint64(LiveLinkStatus::offlineAfterSeconds) * 1000;

    QString version;
    LiveLinkStatus::State linkState = LiveLinkStatus::State::Connecting;
    // When the link entered its state (wall clock, since the epoch), and for how long.
    qint64 linkStateSinceMs = 0;
    qint64 linkStateForMs = 0;
    // Since the last successful fetch of the live list; none before the first.
    std::optional<qint64> lastLiveFetchAgeMs;
    qsizetype outboxChanges = 0;
    // Since the cook made the oldest change still waiting; none when nothing waits.
    std::optional<qint64> oldestChangeAgeMs;
    qsizetype stuckChanges = 0;
    qsizetype unsavedChanges = 0;
    qint64 uptimeMs = 0;
    // None where the system does not tell.
    std::optional<qint64> residentMemoryBytes;

    // Whether the board can be trusted to show the kitchen its orders. Connecting,
    // Live and a short Reconnecting are; so is Paused, which a cook chooses by
    // showing another board. Offline is not, nor NotLoading once it lasts.
    bool healthy() const;
};
