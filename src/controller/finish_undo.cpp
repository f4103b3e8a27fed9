// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/finish_undo.h"

#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "utils/clock_timer.h"

// Keeps finished tickets for a grace period, after which their changes are let go, unless the
// finish is taken back first. keep() opens an outbox hold, records the ticket and starts a timer;
// from there either undo() drops the hold and puts a copy of the earlier record back, or expire()
// releases it. m_finishes and m_timers run in parallel, so an entry must be added to or taken from
// both at the same index.
FinishUndo::FinishUndo(Outbox &outbox, LiveFeed &live, QObject *parent)
    : QObject(parent)
    , m_outbox(outbox)
    , m_live(live)
    , m_clock(&outbox.clock())
{
}

FinishUndo::~FinishUndo() = default;

quint64 FinishUndo::keep(const std::shared_ptr<OrderList> &ticket, const QString &shopId, int graceMs)
{
    Finish finish;
    finish.id = m_nextId++;
    finish.hold = m_outbox.hold(graceMs);
    finish.shopId = shopId;
    finish.kotId = ticket->kotId.value_or(QString());
    finish.finished = ticket;
    // Copies the record itself, not the pointer: the finish goes on to change the shared one.
    finish.before = *ticket;
    finish.finishedAtMs = now();
    finish.untilMs = finish.finishedAtMs + graceMs;
    m_finishes.append(finish);

    auto *timer = new ClockTimer(*m_clock, this);
    const quint64 id = finish.id;
    connect(timer, &ClockTimer::timeout, this, [this, id] { expire(id); });
    timer->startAt(finish.untilMs);
    m_timers.append(timer);

    Q_EMIT kept(id);
    return finish.hold;
}

qsizetype FinishUndo::indexOf(quint64 id) const
{
    for (qsizetype index = 0; index < m_finishes.size(); ++index) {
        if (m_finishes.at(index).id == id)
            return index;
    }
    return -1;
}

const FinishUndo::Finish *FinishUndo::find(quint64 id) const
{
    const qsizetype index = indexOf(id);
    return index < 0 ? nullptr : &m_finishes.at(index);
}

qint64 FinishUndo::remainingMs(quint64 id) const
{
    const Finish *finish = find(id);
    return finish ? qMax<qint64>(0, finish->untilMs - now()) : 0;
}

bool FinishUndo::undoLatest()
{
    return !m_finishes.isEmpty() && undo(m_finishes.last().id);
}

bool FinishUndo::undo(quint64 id)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return false;
    // Taken out before any signal goes out, so a slot that looks the id up finds it gone.
    const Finish finish = m_finishes.takeAt(index);
    delete m_timers.takeAt(index);
    if (!m_outbox.drop(finish.hold)) {
        // Something of it reached the back office already: putting the card back
        // would show a ticket the back office has finished.
        Q_EMIT ended(id, false);
        Q_EMIT alreadySent(id, finish.kotId);
        return false;
    }

    // A fresh record: the finished one may still be due to leave the list.
    auto restored = std::make_shared<OrderList>(finish.before);
    // Whole seconds only: finished at 10000 ms and taken back at 14700 ms adds 4.
    restored->elapsedSeconds += (now() - finish.finishedAtMs) / 1000;
    m_live.putBack(restored, finish.finished);
    Q_EMIT ended(id, true);
    return true;
}

void FinishUndo::expire(quint64 id)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    const Finish finish = m_finishes.takeAt(index);
    // This runs inside the timer's own timeout signal, so the timer may be deleted only once
    // control is back in the event loop.
    m_timers.takeAt(index)->deleteLater();
    m_outbox.release(finish.hold);
    Q_EMIT ended(id, false);
}
