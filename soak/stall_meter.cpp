// SPDX-License-Identifier: GPL-3.0-or-later
#include "stall_meter.h"

#include <algorithm>

// Turns the time between timer ticks into two maxima and a histogram, which the percentile and
// count queries sum up. start() must come before takeIntervalMax(), which reads the clock.
StallMeter::StallMeter(QObject *parent)
    : QObject(parent)
    , m_histogram(kBuckets, 0)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &StallMeter::tick);
}

void StallMeter::start()
{
    m_clock.start();
    m_lastNs = m_clock.nsecsElapsed();
    m_timer.start();
}

void StallMeter::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    const double gapMs = double(now - m_lastNs) / 1e6;
    m_lastNs = now;
    m_intervalMaxMs = std::max(m_intervalMaxMs, gapMs);
    m_overallMaxMs = std::max(m_overallMaxMs, gapMs);
    ++m_histogram[std::clamp(int(gapMs), 0, kBuckets - 1)];
    ++m_count;
}

double StallMeter::takeIntervalMax()
{
    // A stall still going on counts too.
    const double runningGap = double(m_clock.nsecsElapsed() - m_lastNs) / 1e6;
    const double result = std::max(m_intervalMaxMs, runningGap);
    // A gap still running is later counted whole by tick(), so it shows in the next interval too.
    m_intervalMaxMs = 0;
    return result;
}

double StallMeter::percentile(double fraction) const
{
    if (m_count == 0)
        return 0;
    // A 1-based rank: 200 gaps at 0.99 give 198. The result is the upper edge of the bucket
    // reaching it, so 10.4 ms reads as 11.
    const qint64 rank = std::max<qint64>(1, qint64(fraction * double(m_count) + 0.5));
    qint64 seen = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        seen += m_histogram[bucket];
        if (seen >= rank)
            return bucket == kBuckets - 1 ? m_overallMaxMs : bucket + 1;
    }
    return m_overallMaxMs;
}

qint64 StallMeter::gapsAtLeast(int ms) const
{
    qint64 total = 0;
    for (int bucket = std::clamp(ms, 0, kBuckets - 1); bucket < kBuckets; ++bucket)
        total += m_histogram[bucket];
    return total;
}
