// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/home/minute_clock.h"

#include <QTimer>

namespace {
constexpr int kMinuteMs = 60 * 1000;
// Fire a little after the minute so that the formatted time has surely moved on.
constexpr int kMarginMs = 20;
} // namespace

MinuteClock::MinuteClock(QObject *parent, Now now)
    : QObject(parent)
    , m_now(std::move(now))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] {
        aimAtNextMinute();
        Q_EMIT minuteStarted();
    });
    aimAtNextMinute();
}

int MinuteClock::remainingTime() const
{
    return m_timer->remainingTime();
}

void MinuteClock::aimAtNextMinute()
{
    const int intoMinute = m_now().time().msecsSinceStartOfDay() % kMinuteMs;
    m_timer->start(kMinuteMs - intoMinute + kMarginMs);
}
