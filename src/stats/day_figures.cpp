// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/day_figures.h"

// Scans byHour upwards: the first busy hour fixes the start and later ones move the end, so 9, 12
// and 14 give {9, 14}.
std::optional<std::pair<int, int>> DayFigures::hourSpan() const
{
    std::optional<std::pair<int, int>> span;
    for (int hour = 0; hour < hoursInDay; ++hour) {
        if (byHour[hour].count == 0)
            continue;
        span = span ? std::pair{span->first, hour} : std::pair{hour, hour};
    }
    return span;
}
