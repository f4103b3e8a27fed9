// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/ticket_words.h"
#include "network/success_feed.h"
#include "offline_store/outbox_record.h"
#include "offline_store/outbox_store.h"
#include "offline_store/store_key.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

struct ApiResult;

// Every change the kitchen makes (item updates, ticket updates, end times) and the
// order notification that follows each stored update, from the moment the cook acts
// until its service has answered 200–299. One outbox serves the whole run.
//
// A change is written to the outbox file before it is sent, and leaves it only with
// a 2xx answer or a refusal. After a restart (a crash included) the changes in the
// file are sent again, so a change whose answer was lost may arrive twice: these
// requests set a state, which makes that harmless.
//
// Order: the changes of one ticket go one after another, in the order they were made
// (its notifications in a line of their own, each after its update); different
// tickets don't wait for each other, though at most maxInFlight requests per service
// are out at once.
//
// Failures: no answer (no connection, the time-out), 408, 429 and 5xx are tried again
// after 1, 2, 4 … 60 s (±20 %) for as long as it takes, and at once when any request to
// the same service succeeds. Any other 4xx drops the change: one console line, and
// refused() for the screen.
//
// Holds: a change made with OutboxRecord::holdUntilMs in the future is not sent
// before then; releaseHeld() sends a ticket's held changes now, dropHeld() forgets
// them, so that a finish can be taken back before anything of it went out. Holds
// last only as long as the run: changes read back from the file after a restart are
// sent at once.
class Outbox : public QObject
{
    Q_OBJECT

public:
    // The clocks and the spread of the retries; tests give fixed ones.
    struct Timing
    {
        // Milliseconds since the epoch: when the cook acted, ages, holds.
        std::function<qint64()> wallMs;
        // Milliseconds on a clock that never jumps: when a retry is due.
        std::function<qint64()> steadyMs;
        // Uniform in [-1, 1]: the spread of each retry's wait.
        std::function<double()> jitter;

        static Timing system();
    };

    // A waiting change as the list on screen shows it.
    struct Entry
    {
        OutboxRecord record;
        // Its request is out now.
        bool sending = false;
        // How long until it is tried again after a failure; 0 when nothing holds it back.
        qint64 retryInMs = 0;
    };

    static inline const QString itemKind = QStringLiteral("item");
    static inline const QString ticketKind = QStringLiteral("ticket");
    static inline const QString endTimeKind = QStringLiteral("endTime");
    static inline const QString notificationKind = QStringLiteral("notify");

    static constexpr int maxInFlight = 4;

    // `store` null: the changes live in memory only. Otherwise the outbox takes it,
    // opens it and sends nothing before its contents are loaded.
    explicit Outbox(std::unique_ptr<OutboxStore> store, QObject *parent = nullptr);
    Outbox(std::unique_ptr<OutboxStore> store, Timing timing, QObject *parent = nullptr);
    ~Outbox() override;

    // Takes a change in: kind, method, url, body, the ticket's ids, the word, and a
    // hold if any. The time of the action is taken now; attempts start at 0.
    void add(OutboxRecord record);

    // Changes waiting, records that can't be sent not counted.
    qsizetype size() const { return qsizetype(m_changes.size()); }
    // Oldest first.
    QList<Entry> entries() const;
    bool isLoaded() const { return m_loaded; }
    // What a change is, in a few words: "Burger → Ready", "ticket → Finish", "end time".
    static QString describe(const OutboxRecord &record);
    // "KOT-12: the back office refused the change (409)".
    static QString refusalText(const OutboxRecord &record, int status);

    // Sending runs while a shop is signed in; a sign-out pauses it (requests out go
    // on to their end). Changes made meanwhile are kept.
    void setSending(bool sending);
    bool isSending() const { return m_sending; }
    // Every change waiting for its retry is tried again now; held changes stay held.
    void sendNow();
    // Sends every change whose turn has come. Runs by itself whenever one may have
    // come: a change written, an answer, a retry or a hold falling due.
    void sendDue();

    // The held changes of a ticket are sent now, or forgotten without ever being sent.
    void releaseHeld(const QString &shopId, const QString &kotId);
    void dropHeld(const QString &shopId, const QString &kotId);

    // Per ticket id of `shopId`, the words of its changes that wait for the back office.
    QHash<QString, TicketWords> waitingWords(const QString &shopId) const;

Q_SIGNALS:
    // A change came, went, or its attempts changed.
    void changed();
    // The file's changes are in (or the file could not be opened).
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
        std::optional<StoreKey> key;
        // On the disk, or as far as it gets: a change the disk did not take is sent
        // all the same.
        bool mayBeSent = false;
        bool inFlight = false;
        qint64 dueSteadyMs = 0;
        qint64 lastFailureSteadyMs = 0;
    };

    void takeContents(const OutboxStore::Contents &contents);
    quint64 insert(const OutboxRecord &record);
    void store(quint64 id);
    void written(quint64 id, const QString &error);
    void persist(const Change &change);
    void leave(quint64 id);
    void scheduleSending();
    void send(quint64 id);
    void finished(quint64 id, const ApiResult &result);
    void serviceReached(SuccessFeed::Service service);
    template <typename Match>
    QList<quint64> changesOfTicket(const QString &shopId, const QString &kotId, Match match) const;
    // A record of a kind, or with a method, this program doesn't know is kept in the
    // file and never sent.
    static bool isSendable(const OutboxRecord &record);
    static SuccessFeed::Service serviceOf(const OutboxRecord &record);
    static QString laneOf(const OutboxRecord &record);

    OutboxStore *m_store = nullptr;
    Timing m_timing;
    bool m_loaded = false;
    bool m_sending = true;
    bool m_sendingScheduled = false;
    // By order of making; ids are never reused.
    std::map<quint64, Change> m_changes;
    // A ticket's line of changes for one service, oldest first.
    QMap<QString, std::deque<quint64>> m_lanes;
    quint64 m_nextId = 0;
    QHash<SuccessFeed::Service, int> m_inFlight;
    QTimer m_wake;
};
