// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class Clock;

// A single-shot timer that runs on a Clock: on the system clock it is an ordinary
// precise timer, on a test's clock it fires when the test moves the clock past it.
class ClockTimer : public QObject
{
    Q_OBJECT

public:
    explicit ClockTimer(Clock &clock, QObject *parent = nullptr);
    ~ClockTimer() override;

    Clock &clock() const { return m_clock; }

    // Fires once `ms` from now (at once for 0 or less); a running timer is moved.
    void start(qint64 ms);
    // Fires once the steady clock reads `steadyMs`.
    void startAt(qint64 steadyMs);
    void stop();
    bool isActive() const { return m_active; }
    // The steady time it fires at; meaningful while active.
    qint64 dueMs() const { return m_dueMs; }

Q_SIGNALS:
    void timeout();

private:
    friend class SystemClock;
    friend class FakeClock;
    // Called by the clock when the time has come.
    void fire();

    Clock &m_clock;
    bool m_active = false;
    qint64 m_dueMs = 0;
    // Used by the system clock only.
    QTimer m_timer;
};
