// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// Turns times into the texts of the ticket cards and the header clock, and reads the
// back office's start-time texts. No state: formatters are cached per pattern and
// locale only because building one is slow.
class DateUtility
{
public:
    // The screens' English: US English, the formats they have always shown.
    static QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }
    static bool isEnglish(const QLocale &locale) { return locale.language() == QLocale::English; }

    // English: "HH:mm a", the 24-hour clock with a day-period marker, for example
    // "14:05 PM". Another language: the locale's own hours and minutes ("14:05").
    static QString getFormattedTime(const QDateTime &time, const QLocale &locale = english());

    // Empty text for an absent time. `dateFormat` is a date pattern or the name of a
    // skeleton such as "jm", which becomes the locale's pattern for it ("2:05 PM").
    static QString getFormattedDate(const std::optional<QDateTime> &time,
                                    const QString &dateFormat = QStringLiteral("yyyy-MM-dd"),
                                    const QLocale &locale = english());
    // The header clock's date: "2026-12-14" in English, else the locale's short date
    // ("14.12.2026").
    static QString getClockDate(const QDateTime &time, const QLocale &locale = english());
    // The statistics page's day: "Monday, December 14, 2026" in English, else the
    // locale's full date ("Montag, 14. Dezember 2026").
    static QString getDayHeading(const QDateTime &time, const QLocale &locale = english());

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
