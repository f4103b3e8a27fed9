// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QList>
#include <QString>
#include <QVector>

struct QMetaObject;

// The UI thread's latest event deliveries, so that a long gap between the stall
// meter's ticks can be told apart: the program's own work (a delivery that took the
// time, named by what received it), or a thread that did not get the CPU. Kept in a
// ring: a long run costs no more than a short one.
class DeliveryLog
{
public:
    struct Delivery
    {
        // On CLOCK_MONOTONIC, as nowNs() reads it.
        qint64 startNs = 0;
        qint64 endNs = 0;
        // The UI thread's CPU time in it.
        qint64 cpuNs = 0;
        // 0: delivered from the event loop; 1: delivered inside such a delivery.
        int depth = 0;
        QEvent::Type type = QEvent::None;
        // What received it, read before the delivery (which may delete it).
        const QMetaObject *receiverClass = nullptr;
        QString receiverName;
        const QMetaObject *parentClass = nullptr;

        // "Timer → QTimer \"name\" in LiveFeed".
        QString describe() const;
    };

    static constexpr int capacity = 2048;

    DeliveryLog();

    void add(Delivery delivery);
    // The deliveries that overlap [fromNs, toNs], in the order they started.
    QList<Delivery> overlapping(qint64 fromNs, qint64 toNs) const;

    static qint64 nowNs();
    static qint64 threadCpuNs();

private:
    QVector<Delivery> m_ring;
    qsizetype m_next = 0;
    bool m_full = false;
};
