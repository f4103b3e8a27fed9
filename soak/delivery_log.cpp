// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery_log.h"

#include <QMetaEnum>
#include <QMetaObject>
#include <algorithm>
#include <ctime>

// Keeps the latest event deliveries in a fixed-size ring and picks out those that ran during a
// given stretch of time. Once the ring is full, add() overwrites the oldest entry, and
// overlapping() copies its matches out, sorted by start. The two clock readers give wall time and
// the calling thread's CPU time, so the bounds passed to overlapping() must come from the same
// monotonic clock as the entries.
DeliveryLog::DeliveryLog()
    : m_ring(capacity)
{
}

QString DeliveryLog::Delivery::describe() const
{
    // valueToKey() gives null for a number without an enum name, such as a registered custom type,
    // which then reads "event 1001".
    const char *typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    QString text = typeName ? QString::fromLatin1(typeName) : QStringLiteral("event %1").arg(int(type));
    text += QStringLiteral(" → ");
    text += receiverClass ? QString::fromLatin1(receiverClass->className()) : QStringLiteral("?");
    if (!receiverName.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(receiverName);
    if (parentClass)
        text += QStringLiteral(" in ") + QString::fromLatin1(parentClass->className());
    return text;
}

void DeliveryLog::add(Delivery delivery)
{
    m_ring[m_next] = std::move(delivery);
    m_next = (m_next + 1) % capacity;
    m_full = m_full || m_next == 0;
}

QList<DeliveryLog::Delivery> DeliveryLog::overlapping(qint64 fromNs, qint64 toNs) const
{
    QList<Delivery> found;
    // Until the first wrap, the slots from m_next on are still blank.
    const qsizetype count = m_full ? capacity : m_next;
    for (qsizetype index = 0; index < count; ++index) {
        const Delivery &delivery = m_ring.at(index);
        if (delivery.endNs > fromNs && delivery.startNs < toNs)
            found.append(delivery);
    }
    // A delivery is logged when it ends, so an outer one comes after those inside it.
    std::stable_sort(found.begin(), found.end(),
                     [](const Delivery &a, const Delivery &b) { return a.startNs < b.startNs; });
    return found;
}

qint64 DeliveryLog::nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 DeliveryLog::threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}
