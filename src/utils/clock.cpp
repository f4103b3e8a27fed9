// SPDX-License-Identifier: GPL-3.0-or-later
#include "utils/clock.h"

#include "utils/clock_timer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <limits>

// The machine's clock: steady time from one monotonic timer started with the program.
class SystemClock final : public Clock
{
public:
    SystemClock() { m_steady.start(); }

    qint64 steadyMs() const override { return m_steady.elapsed(); }
    qint64 wallMs() const override { return QDateTime::currentMSecsSinceEpoch(); }

protected:
    void arm(ClockTimer *timer, qint64 steadyMs) override
    {
        // Turns the due time into a wait: due at 5000 with the clock at 4200 gives 800. A time
        // already past gives 0, and the upper bound keeps the cast to int in range.
        const qint64 wait = qBound<qint64>(0, steadyMs - this->steadyMs(), qint64(std::numeric_limits<int>::max()));
        timer->m_timer.start(int(wait));
    }
    void disarm(ClockTimer *timer) override { timer->m_timer.stop(); }

private:
    QElapsedTimer m_steady;
};

Clock &Clock::system()
{
    // Stateless but for its start: one for the program, made on first use.
    static SystemClock clock;
    return clock;
}

ClockTimer::ClockTimer(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ClockTimer::fire);
}

ClockTimer::~ClockTimer()
{
    // The timer holds its clock by reference, so the clock must outlive each active timer.
    if (m_active)
        m_clock.disarm(this);
}

void ClockTimer::start(qint64 ms)
{
    startAt(m_clock.steadyMs() + qMax<qint64>(0, ms));
}

void ClockTimer::startAt(qint64 steadyMs)
{
    // The state is set before arming, so the timer already counts as active with its new due time
    // when the clock sees it.
    m_active = true;
    m_dueMs = steadyMs;
    m_clock.arm(this, steadyMs);
}

void ClockTimer::stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_clock.disarm(this);
}

void ClockTimer::fire()
{
    if (!m_active)
        return;
    // Cleared before the signal, so that a slot may start the timer again without that start being
    // undone here.
    m_active = false;
    Q_EMIT timeout();
}
