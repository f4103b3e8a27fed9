// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/service_notifier.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <cstdint>
#include <systemd/sd-daemon.h>

namespace {

// A failed send is not reported: with no service manager there is no one to tell, and a
// service manager that misses its pings restarts the program anyway.
void notify(const char *state)
{
    sd_notify(0, state);
}

} // namespace

ServiceNotifier::ServiceNotifier(QObject *parent)
    : QObject(parent)
{
    std::uint64_t watchdogMicroseconds = 0;
    // Also checks WATCHDOG_PID, so a child that inherited the variables doesn't ping for us.
    if (sd_watchdog_enabled(0, &watchdogMicroseconds) > 0 && watchdogMicroseconds > 0) {
        using namespace std::chrono;
        m_pingInterval = std::max(milliseconds(1), duration_cast<milliseconds>(microseconds(watchdogMicroseconds) / 4));
        m_pingTimer.setInterval(m_pingInterval);
        connect(&m_pingTimer, &QTimer::timeout, this, [] { notify("WATCHDOG=1"); });
        m_pingTimer.start();
    }
    // Both a stop signal and the last window closing quit through here.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ServiceNotifier::stopping);
}

void ServiceNotifier::readyAfterFirstPaint()
{
    if (m_waitingForPaint)
        return;
    m_waitingForPaint = true;
    QCoreApplication::instance()->installEventFilter(this);
}

bool ServiceNotifier::eventFilter(QObject *watched, QEvent *event)
{
    if (m_waitingForPaint && event->type() == QEvent::Paint && watched->isWidgetType()) {
        m_waitingForPaint = false;
        QCoreApplication::instance()->removeEventFilter(this);
        // After the current event, when the whole frame has been painted and shown.
        QTimer::singleShot(0, this, [] { notify("READY=1"); });
    }
    return QObject::eventFilter(watched, event);
}

void ServiceNotifier::stopping()
{
    m_pingTimer.stop();
    notify("STOPPING=1");
}
