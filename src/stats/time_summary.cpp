// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/time_summary.h"

#include <algorithm>

// Reduces durations to a count, a median and a 90th percentile. The list is taken by value and
// sorted here because both helpers index by rank; an empty one returns first, as they need an
// element.
TimeSummary TimeSummary::of(QList<qint64> seconds)
{
    TimeSummary summary;
    summary.count = seconds.size();
    if (seconds.isEmpty())
        return summary;
    std::sort(seconds.begin(), seconds.end());
    summary.medianSeconds = median(seconds);
    summary.p90Seconds = nearestRank(seconds, 90);
    return summary;
}

double TimeSummary::median(const QList<qint64> &sorted)
{
    const qsizetype middle = sorted.size() / 2;
    if (sorted.size() % 2 == 1)
        return double(sorted.at(middle));
    // For 2, 4, 6, 8 this averages 4 and 6 to 5.
    return (double(sorted.at(middle - 1)) + double(sorted.at(middle))) / 2;
}

// Adding 99 rounds up: 11 values at 90 percent give 1089 / 100 = 10, the tenth smallest.
qint64 TimeSummary::nearestRank(const QList<qint64> &sorted, int percent)
{
    // ⌈percent · n / 100⌉ in whole numbers, at least rank 1.
    const qsizetype rank = std::max<qsizetype>(1, (percent * sorted.size() + 99) / 100);
    return sorted.at(std::min(rank, sorted.size()) - 1);
}
