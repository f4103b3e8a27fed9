// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/card_look.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

class OrderList;

// When a timer strip changes colour. Kept apart so that thresholds can become a setting.
struct StripThresholds
{
    qint64 warnAt = 900; // fifteen minutes
};

enum class StripTone {
    Running, // below the warning threshold
    Late,    // at or past it
};

StripTone stripToneFor(qint64 elapsedSeconds, const StripThresholds &thresholds = {});
QColor stripColourOf(StripTone tone);

// Works out what a ticket's timer strip shows. The count lives in the ticket's
// elapsedSeconds: a running strip sets it from the start time to now, a duration
// strip from the start to the end time (both plus two: the kitchen's count starts
// at 2); a time that can't be read leaves the count to the controller's tick.
//
// Reading a time text costs far more than the rest: the last reading of each text
// is kept, in UTC so that the count needs no time-zone work either.
class TicketClock
{
public:
    // Sets the ticket's count for `nowUtc` and returns the text shown.
    QString update(OrderList &ticket, CardLook::Timer mode, const QDateTime &nowUtc);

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
