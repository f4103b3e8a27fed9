// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QtGlobal>

// How long a group of tickets took: how many, the median and the 90th percentile.
//
// Median: the middle value of the sorted times; for an even count the mean of the
// two middle values, so it may end in half a second.
// 90th percentile: nearest rank, the value at rank ⌈0.9 · n⌉ (1-based) of the sorted
// times. It is always one of the measured times, never an interpolation, so a
// manager can find the ticket behind it.
struct TimeSummary
{
    qsizetype count = 0;
    double medianSeconds = 0;
    qint64 p90Seconds = 0;

    static TimeSummary of(QList<qint64> seconds);

    // Both take the times sorted ascending and not empty.
    static double median(const QList<qint64> &sorted);
    static qint64 nearestRank(const QList<qint64> &sorted, int percent);
};
