// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

// Tells the service manager that started the program, through the socket it names in
// NOTIFY_SOCKET, that the program is up (once its first screen is painted), that its UI
// thread still turns, and that it is stopping. The pings come from a timer on the thread
// the notifier lives on, the UI thread, so a UI thread that hangs stops them and the
// service manager can restart the program. Without a service manager nothing is sent
// and nothing is printed.
class ServiceNotifier : public QObject
{
    Q_OBJECT

public:
    // Starts the pings when the service manager asked for them (WATCHDOG_USEC, for this
    // process), and says "stopping" when the application is about to quit.
    explicit ServiceNotifier(QObject *parent = nullptr);

    // Says "ready" right after the first paint of any widget, so not before a screen is
    // there for the kitchen to see.
    void readyAfterFirstPaint();

    // How often the UI thread pings: a quarter of the service manager's watchdog time, so
    // a busy moment may hold the UI thread for up to three quarters of it without a
    // restart. Zero when no watchdog is asked for.
    std::chrono::milliseconds pingInterval() const { return m_pingInterval; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopping();

    QTimer m_pingTimer;
    std::chrono::milliseconds m_pingInterval{0};
    bool m_waitingForPaint = false;
};
