// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utils/clock.h"
#include "utils/clock_timer.h"

#include <QHash>
#include <QPointer>
#include <algorithm>

// A clock the test moves by hand. advance() moves both clocks and fires, in order,
// every timer that fell due on the way (and those they start within the span);
// stepWall() moves only the wall clock, as a correction of the system time does.
class FakeClock : public Clock
{
public:
    qint64 steady = 10000;
    qint64 wall = 1765707582000; // 2025-12-14, a Sunday

    qint64 steadyMs() const override { return steady; }
    qint64 wallMs() const override { return wall; }

    void advance(qint64 ms)
    {
        const qint64 target = steady + ms;
        while (true) {
            ClockTimer *next = nullptr;
            qint64 due = 0;
            for (auto it = m_armed.cbegin(); it != m_armed.cend(); ++it) {
                if (it.value() <= target && (!next || it.value() < due)) {
                    next = it.key();
                    due = it.value();
                }
            }
            if (!next)
                break;
            wall += qMax<qint64>(0, due - steady);
            steady = qMax(steady, due);
            m_armed.remove(next);
            next->fire();
        }
        wall += target - steady;
        steady = target;
    }

    void stepWall(qint64 ms) { wall += ms; }

    // Timers waiting on this clock.
    qsizetype armedCount() const { return m_armed.size(); }

protected:
    void arm(ClockTimer *timer, qint64 steadyMs) override { m_armed.insert(timer, steadyMs); }
    void disarm(ClockTimer *timer) override { m_armed.remove(timer); }

private:
    QHash<ClockTimer *, qint64> m_armed;
};
