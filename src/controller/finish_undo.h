// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"
#include "utils/clock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class ClockTimer;
class LiveFeed;
class Outbox;

// The finished tickets that can still be taken back. A finish made with a grace
// period sends its changes as held in the outbox; until the grace is over the cook
// can take it back, which forgets those changes (nothing of the finish ever reaches
// the back office) and puts the ticket back on the live board as it was just before,
// its timer counting. When the grace is over the changes go.
//
// Each finish holds its own changes in the outbox: the end of one grace sends that
// finish only, and taking one back can never reach the changes of another, even of
// the same ticket. A finish whose changes went out before it was taken back (its
// hold ran out first) can't be taken back: the board stays as it is and
// alreadySent() says so.
//
// Graces and countdowns run on one steady clock, the outbox's: a step of the system
// time neither ends a grace early nor stretches it.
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
        // The outbox hold its changes wait under.
        quint64 hold = 0;
        QString shopId;
        QString kotId;
        // The record the finish changed, and a copy of it from just before.
        std::shared_ptr<OrderList> finished;
        OrderList before;
        // On the steady clock.
        qint64 finishedAtMs = 0;
        qint64 untilMs = 0;
    };

    // Holds the finishes' changes in `outbox`, on its clock, and puts taken-back tickets
    // back on `live`; both must outlive this.
    FinishUndo(Outbox &outbox, LiveFeed &live, QObject *parent = nullptr);
    ~FinishUndo() override;

    // Another clock for the graces' countdowns (a test's), set before any finish; the
    // holds themselves stay on the outbox's.
    void setClock(Clock &clock) { m_clock = &clock; }
    // Milliseconds on the steady clock: what the countdowns read.
    qint64 now() const { return m_clock->steadyMs(); }

    // Keeps `ticket` for taking back, as it is now (call it before the finish changes
    // it), for `graceMs`. Returns the outbox hold to add the finish's changes under.
    quint64 keep(const std::shared_ptr<OrderList> &ticket, const QString &shopId, int graceMs);

    // Oldest first.
    const QList<Finish> &finishes() const { return m_finishes; }
    bool isEmpty() const { return m_finishes.isEmpty(); }
    // The finish kept under `id`, or nullptr once it has ended.
    const Finish *find(quint64 id) const;
    // How long the finish can still be taken back, in milliseconds (0 when gone).
    qint64 remainingMs(quint64 id) const;

    // Takes back one finish, or the most recent one: true when it was taken back;
    // false when there is none, or when its changes already went out (alreadySent).
    bool undo(quint64 id);
    bool undoLatest();

Q_SIGNALS:
    void kept(quint64 id);
    // The finish can no longer be taken back: `undone`, or its grace is over and its
    // changes are on their way.
    void ended(quint64 id, bool undone);
    // An undo came too late: the finish of `kotId` had already gone to the back office.
    void alreadySent(quint64 id, const QString &kotId);

private:
    void expire(quint64 id);
    qsizetype indexOf(quint64 id) const;

    Outbox &m_outbox;
    LiveFeed &m_live;
    Clock *m_clock;
    QList<Finish> m_finishes;
    QList<ClockTimer *> m_timers; // beside m_finishes
    quint64 m_nextId = 1;
};
