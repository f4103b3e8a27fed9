// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

class QTimer;

// Announces the start of every minute, so that a clock text can follow the time
// without redrawing every second. One single-shot timer is aimed at the next minute
// and aimed again each time it fires, which keeps it on the minute even after the
// system clock has been set.
class MinuteClock : public QObject
{
    Q_OBJECT

public:
    using Now = std::function<QDateTime()>;

    explicit MinuteClock(QObject *parent = nullptr, Now now = &QDateTime::currentDateTime);

    // Milliseconds until the next announcement.
    int remainingTime() const;

Q_SIGNALS:
    void minuteStarted();

private:
    void aimAtNextMinute();

    Now m_now;
    QTimer *m_timer;
};
