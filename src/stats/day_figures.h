// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/time_summary.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>

// What the statistics page shows for one service day. Tickets count for the day and
// the hour in which they finished.
struct DayFigures
{
    static constexpr int hoursInDay = 24;

    // One order type's tickets: "Dine in", "Take away", "Home delivery", and "Other"
    // (any other or no order type) when the day has such tickets.
    struct OrderType
    {
        QString label;
        TimeSummary times;
    };

    QDate day;
    // Every ticket of the day with readable times.
    TimeSummary overall;
    // The longest of them (the first to finish among equals); meaningful when
    // overall.count > 0.
    qint64 longestSeconds = 0;
    QString longestKotId;
    // Index: the hour of the end time, 0–23.
    std::array<TimeSummary, hoursInDay> byHour;
    QList<OrderType> byOrderType;
    // Tickets left out of every figure: those of the day whose start can't be read
    // (or lies after the end), and those whose end can't be read, which belong to
    // no day and are counted on every one.
    int unreadable = 0;

    // The first and the last hour in which a counted ticket finished; none on a
    // day without one.
    std::optional<std::pair<int, int>> hourSpan() const;
};
