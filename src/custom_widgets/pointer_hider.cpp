// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/pointer_hider.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

// Blanks the pointer when a single-shot timer runs out and brings it back on mouse input. While
// enabled, a filter on the application object watches for moves, presses and wheel turns, each of
// which restarts the timer. m_hidden tells whether this object has a cursor on the application's
// override stack, so each hide is undone exactly once.
PointerHider::PointerHider(int idleMs, QObject *parent)
    : QObject(parent)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMs);
    connect(&m_idle, &QTimer::timeout, this, &PointerHider::hidePointer);
}

PointerHider::~PointerHider()
{
    // Without this, a blank cursor set by this object would outlive it.
    setEnabled(false);
}

void PointerHider::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        QCoreApplication::instance()->installEventFilter(this);
        m_idle.start();
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
        m_idle.stop();
        showPointer();
    }
}

bool PointerHider::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        showPointer();
        m_idle.start();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void PointerHider::hidePointer()
{
    if (m_hidden)
        return;
    m_hidden = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

void PointerHider::showPointer()
{
    // Restoring without an own cursor on the stack could remove one set by other code.
    if (!m_hidden)
        return;
    m_hidden = false;
    QGuiApplication::restoreOverrideCursor();
}
