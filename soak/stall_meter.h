// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <QVector>
#include <functional>

// Watches the UI thread: a 10 ms timer that should fire a hundred times a second.
// The gap between two ticks is how long the thread was away; the largest gap of an
// interval is that interval's worst stall. Gaps are kept in a 1 ms histogram so
// percentiles of a twelve-hour run cost a few kilobytes. A gap of `longGapMs` or more
// is handed to the long-gap handler with how the UI thread spent it (on the CPU,
// waiting for one, or neither), so that what ran in it can be named (DeliveryLog).
class StallMeter : public QObject
{
    Q_OBJECT

public:
    static constexpr int tickMs = 10;

    // Between two ticks, on CLOCK_MONOTONIC (DeliveryLog::nowNs).
    struct Gap
    {
        qint64 fromNs = 0;
        qint64 toNs = 0;
        // The UI thread's CPU time between the two ticks.
        qint64 cpuNs = 0;
        // How long it was ready to run but had no CPU (the kernel's scheduler
        // statistics); -1 where the system keeps none.
        qint64 waitNs = -1;
        double ms() const { return double(toNs - fromNs) / 1e6; }
    };

    explicit StallMeter(QObject *parent = nullptr);
    ~StallMeter() override;

    void setLongGapHandler(int longGapMs, std::function<void(const Gap &)> handler);
    void start();

    // The largest gap since the last call, in ms; starts a new interval.
    double takeIntervalMax();
    double overallMax() const { return m_overallMaxMs; }
    // The gap below which `fraction` (0..1) of all gaps fell, in ms.
    double percentile(double fraction) const;
    qint64 gapCount() const { return m_count; }
    // Gaps of at least `ms`.
    qint64 gapsAtLeast(int ms) const;

private:
    void tick();
    // The UI thread's time spent waiting for a CPU so far, or -1.
    qint64 runQueueNs() const;

    static constexpr int kBuckets = 5000;

    QTimer m_timer;
    qint64 m_lastNs = -1;
    qint64 m_lastCpuNs = 0;
    qint64 m_lastWaitNs = -1;
    // The UI thread's scheduler statistics, opened on it.
    int m_schedstat = -1;
    int m_longGapMs = 0;
    std::function<void(const Gap &)> m_longGap;
    double m_intervalMaxMs = 0;
    double m_overallMaxMs = 0;
    qint64 m_count = 0;
    // [i] counts gaps in [i, i+1) ms; the last bucket takes everything longer.
    QVector<qint64> m_histogram;
};
