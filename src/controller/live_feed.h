// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/fetch_outcome.h"
#include "controller/list_looks.h"
#include "controller/live_change.h"
#include "controller/recent_deliveries.h"
#include "live/live_channel.h"
#include "live/live_link_status.h"
#include "live/socket_io_options.h"
#include "model/order_list.h"
#include "ticket/ticket_words.h"
#include "utils/clock.h"
#include "utils/clock_timer.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <optional>

class KeptLists;
struct LiveAnswer;
class Outbox;
class ServiceAccess;
class ShopContext;
class TicketFetcher;

// The live board's list: the shop's tickets in work, as the back office lists them,
// with the cook's changes that have not reached it yet laid over them, kept current
// over the program's one live link.
//
// The link is open while a view on show holds a Demand (the live board, the
// statistics page over it); the feed, not the views, opens and closes it. When the
// last demand goes the link closes on the next turn of the event loop, so a view
// handing over to the next one keeps it. A "new-order" fetches the list; so does the
// link coming up (events sent while it was down are lost), or, without a link, the
// first moment it is known to be late, or a view coming on show while it is down. While demanded, a failed fetch is
// tried again after 1, 2, 4 … 30 s until one works, and the list is fetched every refresh period even when no event
// came; every fetch but the first of a second waits for that second to pass.
//
// Every list taken in is filtered to the terminal's categories and one ticket per
// order, has the cook's waiting changes laid over it (TicketRules::applyWaiting) and
// its stages settled, and is put in ticket order. An answer older than one already
// taken in is dropped; an answer the same as the last one (same bytes, same waiting
// changes) changes nothing. listChanged says what a new list changed; the cook's
// gestures change the list through replaceTicket, remove and putBack, which say so
// too. The one-second tick advances the count of every running ticket in place and
// says timersAdvanced, which is no change of the list.
//
// Every list fetched is kept as the back office sent it (KeptLists). When fetches
// fail before any list came in this run (a start while the back office can't be
// reached), the kept list goes on show, taken in like a fetched one (the cook's
// waiting changes over it), until a fetch brings a fresh one; keptListFetchedAtMs
// says when the list on show was fetched while it is a kept one. Once a fresh list
// has come, a failed fetch leaves it on show, as always.
class LiveFeed : public QObject
{
    Q_OBJECT

public:
    // A view on show that wants the list kept current; it lets go when destroyed.
    class Demand
    {
    public:
        Demand() = default;
        Demand(Demand &&other) noexcept;
        Demand &operator=(Demand &&other) noexcept;
        Demand(const Demand &) = delete;
        Demand &operator=(const Demand &) = delete;
        ~Demand();

        explicit operator bool() const { return !m_feed.isNull(); }
        void release();

    private:
        friend class LiveFeed;
        explicit Demand(LiveFeed *feed);
        QPointer<LiveFeed> m_feed;
    };

    // Fetches through `services` for `shop`'s id at each fetch, and lays `outbox`'s
    // waiting changes over every list; each must outlive the feed. `clock`: what the
    // pacing, the retries, the refresh and the recent deliveries run on. `kept`: where
    // the lists are kept, none to keep none; it must outlive the feed too.
    LiveFeed(ServiceAccess &services, const ShopContext &shop, Outbox &outbox, Clock &clock = Clock::system(),
             KeptLists *kept = nullptr, QObject *parent = nullptr);
    ~LiveFeed() override;

    // Ticket order; empty before the first list.
    const TicketList &tickets() const { return m_tickets; }
    // Whether the list is live: the link and the last fetch.
    LiveLinkStatus *linkStatus() { return &m_linkStatus; }
    // While the list on show is a kept one: when it was fetched (wall clock, ms since
    // the epoch). None once a fetch brought a fresh list, and before any list.
    std::optional<qint64> keptListFetchedAtMs() const { return m_keptAtMs; }
    // The link while it is open (or opening); null otherwise.
    LiveChannel *channel() const { return m_channel; }

    // The link opens (once the current event is over) and stays open while the
    // returned demand, or another, lives.
    [[nodiscard]] Demand demand();
    bool isDemanded() const { return m_demands > 0; }
    // The link's reconnection pace (tests); taken by the next link opened.
    void setChannelOptions(const SocketIoOptions &options) { m_channelOptions = options; }

    // Fetches the list now.
    void refresh();
    // The link has just come up: the list is fetched again at once, or, when a fetch
    // went out less than a second ago, once that second is over; a link coming up
    // right after a return costs one more fetch and never a burst.
    void catchUp();
    // Back on show without a link: a list fetched within the last second is recent
    // enough, anything older is fetched again now.
    void refreshIfStale();
    // The safety refresh while demanded; 0 turns it off.
    void setRefreshSeconds(int seconds);
    // Whether an "update-order" (another screen changed an order) fetches the list too:
    // the expo follows every station's marks; a station's board waits for its refresh.
    void setFetchesOnUpdates(bool fetches) { m_fetchesOnUpdates = fetches; }

    // A retry of a failed fetch waits; a catch-up waits for its second (tests).
    bool retryPending() const { return m_retry.isActive(); }
    bool catchUpPending() const { return m_catchUpTimer.isActive(); }
    // The one-second tick; null before the first list.
    const QTimer *tickTimer() const { return m_tick; }

    // The cook's gestures. The listed record takes `after` (the same record, so
    // that whoever holds it sees the change); false when it is no longer listed.
    bool replaceTicket(const std::shared_ptr<OrderList> &listed, OrderList after);
    // Takes a ticket off the list; false when it is no longer listed.
    bool remove(const std::shared_ptr<OrderList> &ticket);
    // Puts a ticket back: in the place of `replacing` while that is still listed, else
    // in ticket order; false (and nothing changes) when a ticket with its ids is
    // listed already, brought back by a fetch.
    bool putBack(const std::shared_ptr<OrderList> &ticket, const std::shared_ptr<OrderList> &replacing);

Q_SIGNALS:
    // `tickets` is the list now; `change` what is new about it.
    void listChanged(TicketList tickets, const LiveChange &change);
    // The running tickets' counts moved on: repaint the timers, rebuild nothing.
    void timersAdvanced();
    // Each fetch's end.
    void fetchSettled(Settled::Outcome outcome);
    // A kept list went on show, or a fresh list took its place (keptListFetchedAtMs).
    void keptListChanged();

private:
    // What a list was made of: the same again makes the same list.
    struct Fingerprint
    {
        size_t bodyHash = 0;
        QString shopId;
        QString categories;
        QHash<QString, TicketWords> words;
        friend bool operator==(const Fingerprint &, const Fingerprint &) = default;
    };

    void releaseDemand();
    void openChannel();
    void closeChannelIfUndemanded();
    bool fetchSentLately() const;
    void fetchFailed(quint64 request);
    void scheduleRetry();
    void scheduleRefresh();
    // What arrived lately (see RecentDeliveries), and over it what still waits in the
    // outbox: the newer word wins.
    QHash<QString, TicketWords> overlayWords(const QString &shopId) const;
    // Lays the words over the list on show again (the outbox has read its file).
    void reapplyOverlay();
    // Takes in a list read for `shopId` and `categories`: the waiting words laid over
    // it, put on show unless it is the same as the list taken in last.
    void show(const LiveAnswer &read, const QString &shopId, const QString &categories);
    // No list came in this run and a fetch failed: the kept one, if any, goes on show.
    void recallKept();
    // Puts `tickets`, which look like `looks`, in place of the list and says what changed.
    void take(TicketList tickets, ListLooks looks);
    // The list on show changed in place, the tickets of `touched` among others: says so.
    void changedInPlace(const QSet<QString> &touched);
    void startTicking();

    ServiceAccess &m_services;
    const ShopContext &m_shop;
    Outbox &m_outbox;
    Clock &m_clock;
    KeptLists *m_kept;
    TicketFetcher *m_fetcher;
    TicketList m_tickets;
    // How the tickets on show look, to tell what the next list changes.
    ListLooks m_looks;
    bool m_hadList = false;
    QTimer *m_tick = nullptr;
    LiveLinkStatus m_linkStatus;
    RecentDeliveries m_recentDeliveries;

    SocketIoOptions m_channelOptions;
    QPointer<LiveChannel> m_channel;
    int m_demands = 0;
    bool m_channelScheduled = false;

    // Fetches are numbered; an answer older than the newest taken in is dropped.
    quint64 m_requestsSent = 0;
    quint64 m_requestApplied = 0;
    // When the last fetch went out (steady clock); none before the first.
    std::optional<qint64> m_lastFetchMs;
    ClockTimer m_catchUpTimer;
    // The last list taken in; empty after any change to the list.
    Fingerprint m_last;
    int m_failures = 0;
    int m_refreshSeconds = 30;
    bool m_fetchesOnUpdates = false;
    // The kept list is asked for once, at the first failure before any fresh list.
    bool m_keptRecalled = false;
    std::optional<qint64> m_keptAtMs;
    ClockTimer m_retry;
    ClockTimer m_refresh;
};
