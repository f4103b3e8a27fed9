// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

// Watches the UI thread: a 10 ms timer that should fire a hundred times a second.
// The gap between two ticks is how long the thread was away; the largest gap of an
// interval is that interval's worst stall. Gaps are kept in a 1 ms histogram so
// percentiles of a twelve-hour run cost a few kilobytes.
class StallMeter : public QObject
{
    Q_OBJECT

public:
    static constexpr int tickMs = 10;

    explicit StallMeter(QObject *parent = nullptr);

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

    static constexpr int kBuckets = 5000;

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = -1;
    double m_intervalMaxMs = 0;
    double m_overallMaxMs = 0;
    qint64 m_count = 0;
    // [i] counts gaps in [i, i+1) ms; the last bucket takes everything longer.
    QVector<qint64> m_histogram;
};
