// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Turns times into the texts of the ticket cards and the header clock, and reads the
// back office's start-time texts. No state: formatters are cached per pattern only
// because building one is slow.
class DateUtility
{
public:
    // "HH:mm a": the 24-hour clock with a day-period marker, for example "14:05 PM".
    static QString getFormattedTime(const QDateTime &time);

    // Empty text for an absent time. `dateFormat` is a date pattern or the name of a
    // skeleton such as "jm", which becomes the locale's pattern for it ("2:05 PM").
    static QString getFormattedDate(const std::optional<QDateTime> &time,
                                    const QString &dateFormat = QStringLiteral("yyyy-MM-dd"));

    // Elapsed-time text: "01:15", "1:02:05", "25:00:00". A negative count (a start
    // in the future through clock skew) shows "00:00".
    static QString intToTimeLeft(qint64 seconds);

    // Reads a back-office time text, month/day/year hour:minute:second
    // ("12/14/2026 09:05:30"), as local time; anything after a second blank is
    // ignored. Absent when it lacks a part or is not a date and time.
    static std::optional<QDateTime> readStartTime(const QString &text);

    // Whole seconds from `start` to `end`, fractions dropped, computed from absolute
    // instants so that a change of daylight-saving time in between counts right.
    static qint64 secondsBetween(const QDateTime &start, const QDateTime &end);
};
