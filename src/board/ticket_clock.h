// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/card_look.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

class OrderList;

// When a timer strip changes colour, in seconds of its count. The defaults are the
// board's plain look: no warning, late at fifteen minutes.
struct StripThresholds
{
    static constexpr qint64 off = 0;
    qint64 warnAt = off; // off: no warning tone
    qint64 lateAt = 900;

    bool operator==(const StripThresholds &other) const = default;
};

enum class StripTone {
    Running, // below both thresholds
    Warning, // at or past the warning, before late
    Late,    // at or past late (late wins where the warning comes no earlier)
};

StripTone stripToneFor(qint64 elapsedSeconds, const StripThresholds &thresholds = {});
// The strip's fill and the colour of its count, in `theme`.
const InkOn &stripColoursOf(StripTone tone, const ThemePalette &theme);
QColor stripColourOf(StripTone tone, const ThemePalette &theme = ThemePalette::light());

// Works out what a ticket's timer strip shows, reading the ticket and never changing
// it (a board paints it). A running strip counts from the start time to now, a
// duration strip from the start to the end time (both plus two: the kitchen's count
// starts at 2); where a time can't be read, or the strip shows no timer, the count is
// the ticket's elapsedSeconds, which the controller's tick advances.
//
// Reading a time text costs far more than the rest: the last reading of each text
// is kept, in UTC so that the count needs no time-zone work either.
class TicketClock
{
public:
    struct Count
    {
        qint64 seconds = 0;
        QString text; // as the strip shows it
    };

    // The ticket's count at `nowUtc`.
    Count count(const OrderList &ticket, CardLook::Timer mode, const QDateTime &nowUtc);

private:
    struct Reading
    {
        QString text;
        std::optional<QDateTime> time;
        bool read = false;
    };
    static const std::optional<QDateTime> &read(const std::optional<QString> &text, Reading &cache);

    Reading m_start;
    Reading m_end;
};
