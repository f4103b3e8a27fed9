// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sample.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Reads a run's samples after the fact: start/end/max, growth after the warm-up, and
// whether descriptors keep climbing. A leak shows as a floor that rises: a busy
// moment can hold a few more sockets, but the quiet moments must come back down.
class SoakReport
{
public:
    struct Trend
    {
        bool judged = false; // enough samples after the warm-up
        bool grows = false;
        qint64 earlyFloor = 0;
        qint64 lateFloor = 0;
        double perHour = 0; // least-squares slope after the warm-up
    };

    struct Extras
    {
        QString startedAt;
        double plannedMinutes = 0;
        int sampleSeconds = 0;
        int faultEverySeconds = 0;
        int restartEverySeconds = 0;
        // Stall statistics over every tick of the run.
        double stallP50 = 0, stallP90 = 0, stallP99 = 0, stallP999 = 0, stallMax = 0;
        qint64 gaps = 0, gaps100 = 0, gaps500 = 0, gaps1000 = 0;
        // Gaps of longGapMs or more, written to stalls.md; those in which the UI thread ran
        // for less than half the gap; the worst, one line each.
        int longGapMs = 0;
        int longGaps = 0;
        int longGapsWaitedForCpu = 0;
        QStringList worstGaps;
        QString cookLine;
        qint64 faultsRefused = 0;
        QMap<QString, qint64> faultsByKind;
        qint64 consoleLines = 0;
        QString backOfficeNote;
    };

    explicit SoakReport(QList<Sample> samples)
        : m_samples(std::move(samples))
    {
    }

    // `pick` takes the series out of a sample; `threshold` is the rise of the floor
    // that counts as growth.
    Trend trend(qint64 (*pick)(const Sample &), qint64 threshold) const;
    bool descriptorsGrow() const;
    QString markdown(const Extras &extras) const;

private:
    QList<Sample> afterWarmUp() const;

    QList<Sample> m_samples;
};
