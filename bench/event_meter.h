// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRegion>
#include <functional>

// The application object of the bench: it times every event the UI thread
// delivers from its event loop (nested deliveries count once, inside their outer
// one), so the longest delivery is the longest stall a user would feel, and the
// sum is the UI thread's busy time. It also counts paint events per widget class.
class EventMeter : public QApplication
{
public:
    EventMeter(int &argc, char **argv);

    // Starts a fresh measurement window.
    void reset();
    // Wall time of the longest delivery, and the UI thread's CPU time in it.
    qint64 longestNs() const { return m_longestNs; }
    qint64 longestCpuNs() const { return m_longestCpuNs; }
    // The longest delivery by CPU time: on a machine shared with other work the
    // wall time also holds the time other processes had the core.
    qint64 mostCpuNs() const { return m_mostCpuNs; }
    qint64 busyNs() const { return m_busyNs; }
    qint64 busyCpuNs() const { return m_busyCpuNs; }
    int deliveries() const { return m_deliveries; }
    const QHash<QString, int> &paints() const { return m_paints; }

    // Called after every paint event that reached a widget, with the region painted;
    // empty to stop.
    void setPaintHook(std::function<void(QWidget *, const QRegion &)> hook) { m_paintHook = std::move(hook); }

    static EventMeter *instance() { return static_cast<EventMeter *>(QCoreApplication::instance()); }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    int m_depth = 0;
    int m_baseDepth = 0;
    QElapsedTimer m_clock;
    qint64 m_cpuStart = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestCpuNs = 0;
    qint64 m_mostCpuNs = 0;
    qint64 m_busyNs = 0;
    qint64 m_busyCpuNs = 0;
    int m_deliveries = 0;
    QHash<QString, int> m_paints;
    std::function<void(QWidget *, const QRegion &)> m_paintHook;
};
