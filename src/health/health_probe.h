// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "health/health_figures.h"

#include <QString>
#include <functional>
#include <optional>

class Clock;
class LiveLinkStatus;
class Outbox;

// Reads the health figures from the parts that hold them: the live link's status,
// the outbox and the clock. Each read is a handful of lookups and one count over the
// waiting changes, cheap enough to answer on the screen's thread.
class HealthProbe
{
public:
    using MemoryReader = std::function<std::optional<qint64>()>;

    // Each part must outlive the probe. The uptime counts from now.
    HealthProbe(const LiveLinkStatus &link, const Outbox &outbox, const Clock &clock, QString version,
                MemoryReader residentMemory = {});

    HealthFigures read() const;

private:
    const LiveLinkStatus &m_link;
    const Outbox &m_outbox;
    const Clock &m_clock;
    QString m_version;
    MemoryReader m_residentMemory;
    qint64 m_startedSteadyMs;
};
