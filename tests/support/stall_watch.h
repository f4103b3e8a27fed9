// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

// Sanitizer builds run everything several times slower.
#if defined(__SANITIZE_ADDRESS__)
#define KDS_STALL_WATCH_SLOW_BUILD
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KDS_STALL_WATCH_SLOW_BUILD
#endif
#endif

// Measures how long the event loop of this thread went without turning, while it
// runs: a short repeating timer notes the largest gap between two of its firings.
// A gap well above the interval means something held the user-interface thread
// (a blocking call, a long rebuild), which the kitchen would see as a frozen board.
//
//   StallWatch watch;
//   watch.start();
//   … drive the code under test, waiting on signals …
//   QVERIFY(watch.longestStallMs() < StallWatch::limitMs);
class StallWatch : public QObject
{
public:
    // A bound no healthy run comes near, even on a loaded machine.
#ifdef KDS_STALL_WATCH_SLOW_BUILD
    static constexpr qint64 limitMs = 1500;
#else
    static constexpr qint64 limitMs = 500;
#endif

    explicit StallWatch(int intervalMs = 5, QObject *parent = nullptr)
        : QObject(parent)
    {
        m_timer.setInterval(intervalMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { note(); });
    }

    void start()
    {
        m_longest = 0;
        resume();
    }
    // Goes on measuring after stop(), keeping the longest stall seen so far; the time
    // in between does not count.
    void resume()
    {
        m_clock.start();
        m_timer.start();
    }
    // Stops measuring; the gap up to now counts as well.
    void stop()
    {
        if (!m_timer.isActive())
            return;
        note();
        m_timer.stop();
    }

    bool isRunning() const
    {
        return m_timer.isActive();
    }
    // The longest time between two turns seen so far, in milliseconds.
    qint64 longestStallMs() const
    {
        return m_longest;
    }

private:
    void note()
    {
        m_longest = qMax(m_longest, m_clock.restart());
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};
