// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak_application.h"

#include <QThread>

// Times the event deliveries on the UI thread and logs them for later lookup. notify() wraps Qt's
// own delivery and tracks nesting in m_depth: the two outermost levels are measured and stored
// once they end, deeper ones are only passed on.
SoakApplication::SoakApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool SoakApplication::notify(QObject *receiver, QEvent *event)
{
    // Events of other threads pass through here too; only the UI thread's are logged.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    // Takes the value before the increment: 0 straight from the event loop, 1 for a delivery sent
    // inside that one.
    const int depth = m_depth++;
    if (depth > 1) {
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        return result;
    }
    DeliveryLog::Delivery delivery;
    delivery.depth = depth;
    delivery.type = event->type();
    if (receiver) {
        delivery.receiverClass = receiver->metaObject();
        delivery.receiverName = receiver->objectName();
        if (const QObject *parent = receiver->parent())
            delivery.parentClass = parent->metaObject();
    }
    delivery.startNs = DeliveryLog::nowNs();
    const qint64 cpuStart = DeliveryLog::threadCpuNs();
    const bool result = QApplication::notify(receiver, event);
    delivery.endNs = DeliveryLog::nowNs();
    delivery.cpuNs = DeliveryLog::threadCpuNs() - cpuStart;
    --m_depth;
    m_deliveries.add(std::move(delivery));
    return result;
}
