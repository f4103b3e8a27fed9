// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class ClockTimer;

// The program's two clocks behind one face, so that tests can move time themselves:
// a steady one that never jumps (what timeouts, holds and countdowns read) and the
// wall clock (what a person reads, and what is stored with a change).
//
// Timers made on a clock (ClockTimer) fire by that clock: on the system clock when
// the event loop gets there, on a test's clock when the test moves it.
class Clock
{
public:
    virtual ~Clock() = default;

    // Milliseconds on a clock that never jumps; only differences mean anything.
    virtual qint64 steadyMs() const = 0;
    // Milliseconds since the epoch.
    virtual qint64 wallMs() const = 0;

    // The clock of the machine: steady and wall time as the system keeps them.
    static Clock &system();

protected:
    friend class ClockTimer;
    // `timer` is due at `steadyMs` on this clock; arming it again moves it.
    virtual void arm(ClockTimer *timer, qint64 steadyMs) = 0;
    virtual void disarm(ClockTimer *timer) = 0;
};
