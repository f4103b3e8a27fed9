// SPDX-License-Identifier: GPL-3.0-or-later
#include "stall_meter.h"

#include "delivery_log.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// Measures how long the UI thread is held up, by timing the gaps between ticks of a precise timer
// on that thread. start() takes the first readings, and each tick() compares new ones with them,
// feeds a histogram of 1 ms buckets and passes long gaps to the handler. The percentiles and
// counts are read from the histogram.
StallMeter::StallMeter(QObject *parent)
    : QObject(parent)
    , m_histogram(kBuckets, 0)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &StallMeter::tick);
}

void StallMeter::setLongGapHandler(int longGapMs, std::function<void(const Gap &)> handler)
{
    m_longGapMs = longGapMs;
    m_longGap = std::move(handler);
}

StallMeter::~StallMeter()
{
    // 0 is a valid descriptor; a negative one means the file was never opened.
    if (m_schedstat >= 0)
        ::close(m_schedstat);
}

void StallMeter::start()
{
    // Called on the UI thread: the file is that thread's.
    m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    m_lastNs = DeliveryLog::nowNs();
    m_lastCpuNs = DeliveryLog::threadCpuNs();
    m_lastWaitNs = runQueueNs();
    m_timer.start();
}

qint64 StallMeter::runQueueNs() const
{
    if (m_schedstat < 0)
        return -1;
    // "time on the CPU, time waiting on a run queue, time slices", in nanoseconds.
    char text[96];
    // Reading at offset 0 gives fresh figures from the same descriptor each time. From "5000 700
    // 3" the second number, 700, is returned; -1 stands for unknown.
    const ssize_t size = ::pread(m_schedstat, text, sizeof text - 1, 0);
    if (size <= 0)
        return -1;
    text[size] = '\0';
    char *end = nullptr;
    std::strtoll(text, &end, 10);
    char *afterWait = nullptr;
    const long long waited = std::strtoll(end, &afterWait, 10);
    return afterWait != end ? qint64(waited) : -1;
}

void StallMeter::tick()
{
    const qint64 now = DeliveryLog::nowNs();
    const qint64 cpu = DeliveryLog::threadCpuNs();
    const qint64 waited = runQueueNs();
    // The waiting time is known only if both readings worked.
    const Gap gap{m_lastNs, now, cpu - m_lastCpuNs, waited >= 0 && m_lastWaitNs >= 0 ? waited - m_lastWaitNs : -1};
    const double gapMs = gap.ms();
    // Moved on before the handler runs, so the time it takes falls into the next gap.
    m_lastNs = now;
    m_lastCpuNs = cpu;
    m_lastWaitNs = waited;
    if (m_longGap && gapMs >= m_longGapMs)
        m_longGap(gap);
    m_intervalMaxMs = std::max(m_intervalMaxMs, gapMs);
    m_overallMaxMs = std::max(m_overallMaxMs, gapMs);
    // A gap of 12.7 ms goes into bucket 12; the last bucket takes everything longer.
    ++m_histogram[std::clamp(int(gapMs), 0, kBuckets - 1)];
    ++m_count;
}

double StallMeter::takeIntervalMax()
{
    // A stall still going on counts too.
    const double runningGap = double(DeliveryLog::nowNs() - m_lastNs) / 1e6;
    // A running gap is counted again in full at its tick, so one stall can show in two intervals.
    const double result = std::max(m_intervalMaxMs, runningGap);
    m_intervalMaxMs = 0;
    return result;
}

double StallMeter::percentile(double fraction) const
{
    if (m_count == 0)
        return 0;
    // Of 1000 gaps, 0.99 asks for the 990th smallest. The answer is its bucket's upper edge, or
    // the overall maximum for the open-ended last bucket.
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
