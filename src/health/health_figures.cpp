// SPDX-License-Identifier: GPL-3.0-or-later
#include "health/health_figures.h"

// Judges the link's state alone: Offline fails at once, NotLoading from exactly failingAfterMs on,
// and waiting outbox changes do not count.
bool HealthFigures::healthy() const
{
    switch (linkState) {
    case LiveLinkStatus::State::Offline: return false;
    case LiveLinkStatus::State::NotLoading: return linkStateForMs < failingAfterMs;
    case LiveLinkStatus::State::Connecting:
    case LiveLinkStatus::State::Live:
    case LiveLinkStatus::State::Reconnecting:
    case LiveLinkStatus::State::Paused: return true;
    }
    return true;
}
