// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <chrono>

class QSocketNotifier;

// Built only into the tests' copy of the program, never into the one installed: with
// KDS_DEBUG_STALL_UI_MS set, each SIGUSR1 blocks the UI thread for that many
// milliseconds, as a hung program would, so that a test can see the watchdog pings
// stop. It tells the service manager (STATUS=) just before and just after, so the test
// knows which pings fell into the stall without timing them.
class UiStallHook : public QObject
{
    Q_OBJECT

public:
    // Does nothing, and leaves SIGUSR1 alone, when the variable is unset or not a
    // positive number.
    explicit UiStallHook(QObject *parent = nullptr);
    ~UiStallHook() override;

    UiStallHook(const UiStallHook &) = delete;
    UiStallHook &operator=(const UiStallHook &) = delete;

private:
    void stall();

    std::chrono::milliseconds m_stall{0};
    int m_sockets[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};
