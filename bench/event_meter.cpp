// SPDX-License-Identifier: GPL-3.0-or-later
#include "event_meter.h"

#include "proc_stats.h"

#include <QPaintEvent>
#include <QThread>
#include <QWidget>

EventMeter::EventMeter(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

void EventMeter::reset()
{
    // The bench's own waits may run inside a delivery (a nested event loop); the
    // deliveries of the loop it runs are the ones to time.
    m_baseDepth = m_depth;
    m_longestNs = 0;
    m_longestCpuNs = 0;
    m_mostCpuNs = 0;
    m_busyNs = 0;
    m_busyCpuNs = 0;
    m_deliveries = 0;
    m_paints.clear();
}

bool EventMeter::notify(QObject *receiver, QEvent *event)
{
    // Other threads (the network's, say) deliver their events through here too; only
    // the UI thread's count, and their clocks are not its clocks.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    const bool outer = m_depth == m_baseDepth;
    if (outer) {
        m_clock.start();
        m_cpuStart = ProcStats::threadCpuNs();
    }
    ++m_depth;
    const bool paint = event->type() == QEvent::Paint && receiver->isWidgetType();
    const QRegion painted = paint ? static_cast<QPaintEvent *>(event)->region() : QRegion();
    if (paint)
        ++m_paints[QString::fromLatin1(receiver->metaObject()->className())];
    const bool result = QApplication::notify(receiver, event);
    --m_depth;
    if (paint && m_paintHook)
        m_paintHook(static_cast<QWidget *>(receiver), painted);
    if (outer) {
        const qint64 spent = m_clock.nsecsElapsed();
        const qint64 cpu = ProcStats::threadCpuNs() - m_cpuStart;
        m_busyNs += spent;
        m_busyCpuNs += cpu;
        if (spent > m_longestNs) {
            m_longestNs = spent;
            m_longestCpuNs = cpu;
        }
        m_mostCpuNs = std::max(m_mostCpuNs, cpu);
        ++m_deliveries;
    }
    return result;
}
