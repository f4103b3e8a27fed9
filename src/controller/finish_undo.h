// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class HomeController;

// The finished tickets that can still be taken back. A finish made with a grace
// period sends its changes as held in the outbox; until the grace is over the cook
// can take it back, which forgets those changes (nothing of the finish ever reaches
// the back office) and puts the ticket back on the live board as it was just before,
// its timer counting. When the grace is over the changes go.
//
// A restart forgets the finishes: their held changes are sent after start-up (see
// Outbox), since the cook did finish those tickets.
class FinishUndo : public QObject
{
    Q_OBJECT

public:
    struct Finish
    {
        quint64 id = 0;
        QString shopId;
        QString kotId;
        // The record the finish changed, and a copy of it from just before.
        std::shared_ptr<OrderList> finished;
        OrderList before;
        // On the countdown clock.
        qint64 finishedAtMs = 0;
        qint64 untilMs = 0;
    };

    explicit FinishUndo(HomeController *controller);
    ~FinishUndo() override;

    // Milliseconds on a clock that never jumps: what the countdowns read. Tests set
    // their own; the grace's end itself is timed by the event loop.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    qint64 now() const { return m_clock(); }

    // Keeps `ticket` for taking back, as it is now (call it before the finish changes
    // it), for `graceMs`. Returns the time (milliseconds since the epoch) to hold the
    // finish's changes until.
    qint64 keep(const std::shared_ptr<OrderList> &ticket, const QString &shopId, int graceMs);

    // Oldest first.
    const QList<Finish> &finishes() const { return m_finishes; }
    bool isEmpty() const { return m_finishes.isEmpty(); }
    // The finish kept under `id`, or nullptr once it has ended.
    const Finish *find(quint64 id) const;
    // How long the finish can still be taken back, in milliseconds (0 when gone).
    qint64 remainingMs(quint64 id) const;

    // Takes back one finish, or the most recent one; false when there is none.
    bool undo(quint64 id);
    bool undoLatest();

Q_SIGNALS:
    void kept(quint64 id);
    // The finish can no longer be taken back: `undone`, or its grace is over and its
    // changes are on their way.
    void ended(quint64 id, bool undone);

private:
    void expire(quint64 id);
    qsizetype indexOf(quint64 id) const;

    HomeController *m_controller;
    std::function<qint64()> m_clock;
    QList<Finish> m_finishes;
    QList<QTimer *> m_timers; // beside m_finishes
    quint64 m_nextId = 1;
};
