// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/success_feed.h"
#include "offline_store/outbox_record.h"
#include "offline_store/outbox_store.h"
#include "offline_store/store_key.h"
#include "ticket/ticket_words.h"
#include "utils/clock_timer.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class Clock;
class ServiceAccess;
struct ApiResult;

// Every change the kitchen makes (item updates, ticket updates, end times) and the
// order notification that follows each stored update, from the moment the cook acts
// until its service has answered 200–299. One outbox serves the whole run.
//
// A change is written to the outbox file before it is sent, and leaves it only with
// a 2xx answer, a refusal, or when someone discards it. After a restart (a crash
// included) the changes in the file are sent again, so a change whose answer was
// lost may arrive twice: these requests set a state, which makes that harmless.
//
// The disk: a change the file did not take (disk full, read-only, an I/O error, or a
// file that can't be opened at all) is still sent, from memory, and counted as
// unsaved until a later write of it works: writes (and the opening) are tried again
// after 1, 2, 4 … 30 s for as long as it takes. A file that opens late hands over what
// it held, except changes a newer change of this run has overtaken.
//
// Order: the changes of one ticket (its ticket id and order id) go one after
// another, in the order they were made (its notifications in a line of their own,
// each after its update); different tickets don't wait for each other, though at
// most maxInFlight requests per service are out at once.
//
// Failures: no answer (no connection, the time-out, a cut-off or oversized answer),
// 3xx, 408, 429 and 5xx are tried again after 1, 2, 4 … 60 s (±20 %), and at once when
// any request to the same service succeeds. A change that has failed for the stuck
// time (10 minutes unless set) counts as stuck: it is still tried, and can be
// discarded or tried again by hand. Any other 4xx drops the change: one console
// line, and refused() for the screen.
//
// Holds: a change added under a hold (see hold()) is not sent while the hold lasts;
// release() sends its changes now, drop() forgets them, so that a finish can be taken
// back before anything of it went out. Each hold is its own: releasing one never
// sends the changes of another, even of the same ticket. Holds run on the steady
// clock, so a step of the system time neither shortens nor stretches them, and last
// only as long as the run: changes read back from the file after a restart are sent
// at once.
class Outbox : public QObject
{
    Q_OBJECT

public:
    // The clock and the spread of the retries; tests give their own.
    struct Timing
    {
        // Steady time for retries, holds and the stuck time; wall time for when the
        // cook acted. Its timers wake the outbox.
        Clock *clock = nullptr;
        // Uniform in [-1, 1]: the spread of each retry's wait.
        std::function<double()> jitter;

        static Timing system();
    };

    // A waiting change as the list on screen shows it.
    struct Entry
    {
        // What discard() and retry() take; never reused within a run.
        quint64 id = 0;
        OutboxRecord record;
        // Its request is out now.
        bool sending = false;
        // How long until it is tried again after a failure; 0 when nothing holds it back.
        qint64 retryInMs = 0;
        // It has failed for the stuck time or longer.
        bool stuck = false;
        // Only in memory: the file has not taken it (yet).
        bool unsaved = false;
    };

    static inline const QString itemKind = QStringLiteral("item");
    static inline const QString ticketKind = QStringLiteral("ticket");
    static inline const QString endTimeKind = QStringLiteral("endTime");
    static inline const QString notificationKind = QStringLiteral("notify");

    static constexpr int maxInFlight = 4;
    static constexpr qint64 defaultStuckAfterMs = 10 * 60 * 1000;
    // The longest wait between two tries of a write the disk refused.
    static constexpr qint64 longestSaveRetryMs = 30 * 1000;

    // `store` null: the changes live in memory only, on purpose (nothing counts as
    // unsaved). Otherwise the outbox takes it, opens it and sends nothing before its
    // contents are loaded (or it is known that they can't be). The changes go out
    // through `services`, which must outlive the outbox.
    Outbox(std::unique_ptr<OutboxStore> store, ServiceAccess &services, QObject *parent = nullptr);
    Outbox(std::unique_ptr<OutboxStore> store, ServiceAccess &services, Timing timing, QObject *parent = nullptr);
    ~Outbox() override;

    // A new hold that lasts `forMs` on the steady clock unless released or dropped
    // sooner. Its id never comes back within a run; 0 is no hold.
    quint64 hold(qint64 forMs);

    // Takes a change in: kind, method, url, body, the ticket's ids, the word; under
    // `hold` if not 0. The time of the action is taken now; attempts start at 0.
    void add(OutboxRecord record, quint64 hold = 0);

    // The clock the holds, retries and the stuck time run on.
    Clock &clock() const { return *m_timing.clock; }

    // Changes waiting, records that can't be sent not counted.
    qsizetype size() const { return qsizetype(m_changes.size()); }
    // Changes that have failed for the stuck time or longer.
    qsizetype stuckCount() const;
    // Changes that only memory holds: a restart now would lose them.
    qsizetype unsavedCount() const;
    // Oldest first.
    QList<Entry> entries() const;
    bool isLoaded() const { return m_loaded; }
    // What a change is, in a few words: "Burger → Ready", "ticket → Finish", "end time".
    // Text from the back office (the item's name) comes as it is: quote it for a
    // console line.
    static QString describe(const OutboxRecord &record);
    // "KOT-12: the back office refused the change (409)".
    static QString refusalText(const OutboxRecord &record, int status);

    // After how long of failing a change counts as stuck (the kitchen's setting).
    void setStuckAfterMs(qint64 ms);
    qint64 stuckAfterMs() const { return m_stuckAfterMs; }

    // Sending runs while a shop is signed in; a sign-out pauses it (requests out go
    // on to their end). Changes made meanwhile are kept.
    void setSending(bool sending);
    bool isSending() const { return m_sending; }
    // Every change waiting for its retry is tried again now; held changes stay held.
    void sendNow();
    // One change waiting for its retry is tried again now.
    void retry(quint64 id);
    // Forgets a change that is not on its way this moment (with the notification
    // that would have followed it); false when there is no such change or its
    // request is out.
    bool discard(quint64 id);
    // Sends every change whose turn has come. Runs by itself whenever one may have
    // come: a change written, an answer, a retry or a hold falling due.
    void sendDue();

    // The changes of a hold are sent now.
    void release(quint64 hold);
    // Forgets the changes of a hold, none of which has gone out: true. When one of
    // them went out already (its hold ran out first), nothing can be taken back any
    // more: the rest are sent as well, and false.
    bool drop(quint64 hold);

    // Per ticket (TicketKey) of `shopId`, the words of its changes that wait for the
    // back office.
    QHash<QString, TicketWords> waitingWords(const QString &shopId) const;

Q_SIGNALS:
    // A change came, went, or its attempts, its stuck or saved state changed.
    void changed();
    // The file's changes are in (or it is known the file can't be opened for now);
    // again when a file that could not be opened at first hands its changes over.
    void loaded();
    // The service answered 200–299; the change has left.
    void delivered(const OutboxRecord &record);
    // The back office refused the change for good (`status`: a 4xx); it has left.
    void refused(const OutboxRecord &record, int status);

private:
    struct Change
    {
        OutboxRecord record;
        QString lane;
        quint64 hold = 0;
        std::optional<StoreKey> key;
        // Sendable: on the disk, or known that the disk did not take it.
        bool mayBeSent = false;
        // The disk has not taken it.
        bool unsaved = false;
        bool inFlight = false;
        qint64 dueSteadyMs = 0;
        // Since when it has been failing; none while it never failed.
        std::optional<qint64> firstFailureSteadyMs;
        qint64 lastFailureSteadyMs = 0;
    };

    struct Hold
    {
        qint64 untilSteadyMs = 0;
        // A change of it went out (its time ran out first): it can't be taken back.
        bool sent = false;
    };

    void takeContents(const OutboxStore::Contents &contents);
    // The file opened after changes of this run were sent from memory.
    void takeLateContents(const OutboxStore::Contents &contents);
    quint64 insert(const OutboxRecord &record, quint64 hold = 0, bool atLaneFront = false);
    void store(quint64 id);
    void written(quint64 id, const QString &error);
    void unsaved(quint64 id, const QString &error);
    void scheduleSaveRetry();
    void noteMadeWhileClosed(const OutboxRecord &record);
    void retrySaving();
    void persist(const Change &change);
    void leave(quint64 id);
    void scheduleSending();
    void send(quint64 id);
    void finished(quint64 id, const ApiResult &result);
    void serviceReached(SuccessFeed::Service service);
    bool isStuck(const Change &change, qint64 steady) const;
    void scheduleStuckCheck();
    bool isHeld(const Change &change, qint64 steady) const;
    QList<quint64> changesOfHold(quint64 hold) const;
    // A record of a kind, or with a method, this program doesn't know is kept in the
    // file and never sent.
    static bool isSendable(const OutboxRecord &record);
    static SuccessFeed::Service serviceOf(const OutboxRecord &record);
    static QString laneOf(const OutboxRecord &record);
    // What a change sets: a later change with the same target overtakes it.
    static QString targetOf(const OutboxRecord &record);

    OutboxStore *m_store = nullptr;
    ServiceAccess &m_services;
    Timing m_timing;
    bool m_loaded = false;
    // The file is open and takes writes.
    bool m_storeOpen = false;
    bool m_sending = true;
    bool m_sendingScheduled = false;
    qint64 m_stuckAfterMs = defaultStuckAfterMs;
    // By order of making; ids are never reused.
    std::map<quint64, Change> m_changes;
    // A ticket's line of changes for one service, oldest first.
    QMap<QString, std::deque<quint64>> m_lanes;
    quint64 m_nextId = 1;
    QHash<SuccessFeed::Service, int> m_inFlight;
    // Until released or dropped.
    QHash<quint64, Hold> m_holds;
    quint64 m_nextHold = 1;
    // What this run's changes set while the file was not open: a change the file
    // hands over late is dropped when one of these overtook it.
    QSet<QString> m_targetsMadeWhileClosed;
    int m_saveFailures = 0;
    ClockTimer m_wake;
    ClockTimer m_saveRetry;
    ClockTimer m_stuckCheck;
};
