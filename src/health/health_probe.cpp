// SPDX-License-Identifier: GPL-3.0-or-later
#include "health/health_probe.h"

#include "controller/outbox.h"
#include "health/resident_memory.h"
#include "live/live_link_status.h"
#include "utils/clock.h"

#include <algorithm>

// Takes a snapshot of the link, the outbox and the clocks at each read() and keeps no figures
// between reads. Ages come from the wall clock, since the moments they count from are wall times;
// uptime comes from the steady clock, whose start is noted here. An empty memory reader is
// replaced by ResidentMemory::current, so read() can call it unchecked.
HealthProbe::HealthProbe(const LiveLinkStatus &link, const Outbox &outbox, const Clock &clock, QString version,
                         MemoryReader residentMemory)
    : m_link(link)
    , m_outbox(outbox)
    , m_clock(clock)
    , m_version(std::move(version))
    , m_residentMemory(residentMemory ? std::move(residentMemory) : MemoryReader(&ResidentMemory::current))
    , m_startedSteadyMs(clock.steadyMs())
{
}

HealthFigures HealthProbe::read() const
{
    // Read once, so that all ages refer to the same moment.
    const qint64 now = m_clock.wallMs();
    // The wall clock can be set back: an age is never below zero.
    const auto ageOf = [now](qint64 then) { return std::max<qint64>(0, now - then); };

    HealthFigures figures;
    figures.version = m_version;
    figures.linkState = m_link.state();
    figures.linkStateSinceMs = m_link.stateSince().toMSecsSinceEpoch();
    figures.linkStateForMs = ageOf(figures.linkStateSinceMs);
    if (const QDateTime fetched = m_link.lastUpdate(); fetched.isValid())
        figures.lastLiveFetchAgeMs = ageOf(fetched.toMSecsSinceEpoch());

    std::optional<qint64> oldestMadeAtMs;
    for (const Outbox::Entry &entry : m_outbox.entries()) {
        ++figures.outboxChanges;
        figures.stuckChanges += entry.stuck ? 1 : 0;
        figures.unsavedChanges += entry.unsaved ? 1 : 0;
        // The first entry seeds the minimum: made at 5000, then 3000, gives 3000. An empty outbox
        // leaves it without a value.
        oldestMadeAtMs = std::min(oldestMadeAtMs.value_or(entry.record.madeAtMs), entry.record.madeAtMs);
    }
    if (oldestMadeAtMs)
        figures.oldestChangeAgeMs = ageOf(*oldestMadeAtMs);

    figures.uptimeMs = std::max<qint64>(0, m_clock.steadyMs() - m_startedSteadyMs);
    figures.residentMemoryBytes = m_residentMemory();
    return figures;
}
