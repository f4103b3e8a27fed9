// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/ticket_clock.h"

#include "model/order_list.h"
#include "utils/date_utility.h"

// Picks a timer strip's tone and colours from a count of seconds, and works out that count for a
// ticket. The tone functions keep no state. TicketClock parses the start and end texts through two
// cached readings, so a repeated count of the same ticket parses nothing anew, while a clock
// shared between tickets would keep replacing them.
StripTone stripToneFor(qint64 elapsedSeconds, const StripThresholds &thresholds)
{
    if (elapsedSeconds >= thresholds.lateAt)
        return StripTone::Late;
    // Without the test for off, a warnAt of 0 would turn each count from 0 up to lateAt into a
    // warning.
    if (thresholds.warnAt != StripThresholds::off && elapsedSeconds >= thresholds.warnAt)
        return StripTone::Warning;
    return StripTone::Running;
}

const InkOn &stripColoursOf(StripTone tone, const ThemePalette &theme)
{
    switch (tone) {
    case StripTone::Running: break;
    case StripTone::Warning: return theme.warningStrip;
    case StripTone::Late: return theme.pending;
    }
    return theme.brand;
}

QColor stripColourOf(StripTone tone, const ThemePalette &theme)
{
    return stripColoursOf(tone, theme).fill;
}

TicketClock::Count TicketClock::count(const OrderList &ticket, CardLook::Timer mode, const QDateTime &nowUtc)
{
    qint64 seconds = ticket.elapsedSeconds;
    if (mode != CardLook::Timer::None) {
        const auto &start = read(ticket.kotStartTime, m_start);
        if (mode == CardLook::Timer::Running) {
            if (start)
                seconds = DateUtility::secondsBetween(*start, nowUtc) + 2;
        } else if (const auto &end = read(ticket.kotEndTime, m_end); start && end) {
            seconds = DateUtility::secondsBetween(*start, *end) + 2;
        }
    }
    return {seconds, DateUtility::intToTimeLeft(seconds)};
}

const std::optional<QDateTime> &TicketClock::read(const std::optional<QString> &text, Reading &cache)
{
    const QString value = text.value_or(QString());
    // A text that can't be read is cached as well, as an absent time. The read flag tells a cache
    // not used yet from one that holds an empty text.
    if (!cache.read || value != cache.text) {
        cache.read = true;
        cache.text = value;
        const auto time = DateUtility::readStartTime(cache.text);
        cache.time = time ? std::optional<QDateTime>(time->toUTC()) : std::nullopt;
    }
    return cache.time;
}
