// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/fetch_outcome.h"
#include "model/kot_model.h"
#include "stats/finished_ticket.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <optional>

class ClockTimer;
class KeptLists;
class ServiceAccess;
class ShopContext;
class TicketFetcher;
struct CountAnswer;
struct KeptList;
struct TicketAnswer;

// The lists of the home screen's tabs other than the live board (see LiveFeed): the
// board on show for a finished status, the counts of the other tabs, and the pending
// list. One instance serves the whole run: a home screen made after a logout finds
// the lists and timers where they were.
//
// Observable state. Each member has its own change signal, so a view can watch one
// member alone; read the member again when its signal fires:
//   currentKotModel   the answer for the served/cancelled board on show   currentKotModelChanged
//   servedTickets     status 3 ("Served KOT" count, the statistics)       servedTicketsChanged
//   pendingKotModel   status 1, the source of pendingKotList              pendingKotModelChanged
//   cancelKotCount    status 5 ("Cancel KOT" count)                       cancelKotCountChanged
//   cancelItemsCount  status 4 without fully cancelled tickets            cancelItemsCountChanged
//   pendingKotList    the pending board's tickets                         pendingKotListChanged
// "Changed" means the member was replaced (or emptied) by a fetch. The one-second
// timer advances `elapsedSeconds` of the running pending tickets in place and
// announces that with pendingKotTimerTicked instead, so that views can repaint their
// timers without rebuilding anything; a tick in which no ticket advanced is silent.
//
// Ticket records are shared (std::shared_ptr): the tickets of pendingKotList are the
// very records of pendingKotModel. Every fetch replaces its list with fresh records.
// The counts of the finished and cancelled tabs keep no records: a board that is not
// on show needs only its count, and the statistics what FinishedTicket keeps, while a
// day's list grows to thousands of tickets.
//
// All operations return at once and finish later on this thread; none of them fails
// towards its caller. operationSettled reports each end, for callers that need to
// know (tests, progress indicators); views of the lists don't need it.
//
// Every list fetched is kept as the back office sent it (KeptLists). A status whose
// count fetch fails before its model was ever fetched in this run, and a board whose
// fetch fails (getData empties it first), take the status's kept list instead, read
// as a fetched one is (so the counts keep no records of it either); keptFetchedAtMs
// and boardKeptFetchedAtMs say when such a list was fetched, and keptListsChanged
// when that changes. While any kept list is in use, those statuses are fetched again
// after 1, 2, 4 … 30 s, and at once when any request reaches the back office, until
// fresh lists have taken their places.
class HomeController : public QObject
{
    Q_OBJECT

public:
    enum class Operation {
        BoardFetch, // getData: currentKotModel
        CountFetch, // getTabBarLength: the status's model (and pendingKotList)
    };
    Q_ENUM(Operation)
    using Outcome = Settled::Outcome;

    // Fetches through `services` for `shop`'s id at each request, and keeps the lists
    // in `kept` (none: nothing kept); each must outlive the controller.
    HomeController(ServiceAccess &services, const ShopContext &shop, KeptLists *kept = nullptr,
                   QObject *parent = nullptr);
    ~HomeController() override;

    const KotModel &currentKotModel() const { return m_currentKotModel; }
    // Every ticket of the last status-3 answer, in answer order; none until an answer
    // with a list came.
    const std::optional<QList<FinishedTicket>> &servedTickets() const { return m_servedTickets; }
    const KotModel &pendingKotModel() const { return m_pendingKotModel; }
    // None until an answer with a list came.
    std::optional<qsizetype> cancelKotCount() const { return m_cancelKotCount; }
    std::optional<qsizetype> cancelItemsCount() const { return m_cancelItemsCount; }
    const TicketList &pendingKotList() const { return m_pendingKotList; }
    // The one-second timer of the pending list; nullptr until started.
    const QTimer *pendingKotTimer() const { return m_pendingKotTimer; }

    // Status ids are decimal text: "1" pending, "3" served, "4" tickets with
    // cancelled items, "5" cancelled tickets.

    // Empties currentKotModel at once, starts getTabBarLength(statusId) and refills
    // currentKotModel with the answer, in ticket order (status 4: without fully
    // cancelled tickets). An answer that arrives after another status was asked for,
    // or after a newer answer was taken in, is dropped. On failure currentKotModel
    // stays empty.
    //
    // Every ordered list (this one, pendingKotList) puts tickets whose "kot_id" has no
    // ticket number after the numbered ones, in answer order, and writes one console
    // line per such ticket and fetch; the fetch goes on as usual.
    void getData(const QString &statusId);
    // Fetches one status into its member: "3" servedTickets, "1" pendingKotModel and
    // pendingKotList (then startPendingTimer), "5" cancelKotCount, "4"
    // cancelItemsCount (an answer whose "data" has no list counts 0). Any other id is
    // fetched and dropped.
    void getTabBarLength(const QString &statusId);
    // Starts the pending list's one-second timer unless it runs; nothing ever stops it.
    void startPendingTimer();

    // While the status's model (its count; for "1" also the pending board) holds a
    // kept list: when that was fetched (wall clock, ms since the epoch).
    std::optional<qint64> keptFetchedAtMs(const QString &statusId) const;
    // The same for currentKotModel.
    std::optional<qint64> boardKeptFetchedAtMs() const { return m_boardKeptAtMs; }

    // True when the two comma-separated id lists share an id (exact text, no trimming).
    static bool checkOrderCategoryIds(const QString &terminalIds, const QString &ids);

Q_SIGNALS:
    void currentKotModelChanged();
    void servedTicketsChanged();
    void pendingKotModelChanged();
    void cancelKotCountChanged();
    void cancelItemsCountChanged();
    void pendingKotListChanged();
    void pendingKotTimerTicked();
    // A kept list was taken into a model, or a fresh one took its place.
    void keptListsChanged();
    // `statusId` is the fetched status.
    void operationSettled(HomeController::Operation operation, const QString &statusId, Settled::Outcome outcome);

private:
    void settle(Operation operation, const QString &statusId, Outcome outcome);
    // Fetches the board's status into currentKotModel, keeping what is on show
    // until the answer comes.
    void fetchBoard(const QString &statusId);
    // Puts `answer` in pendingKotModel and pendingKotList (filtered to `categories`).
    void takePending(const TicketAnswer &answer, const QString &categories);
    // Puts `answer` in the member of `statusId` ("3", "4", "5").
    void takeCount(const QString &statusId, const CountAnswer &answer);
    // Puts `answer` on the board, in ticket order.
    void takeBoard(const QString &statusId, const TicketAnswer &answer);
    // The status's count fetch failed: its kept list, if it never had a fresh one.
    void recallStatus(const QString &statusId, const QString &categories);
    // Reads the status's kept `list` and takes it, unless a fetch filled the member first.
    void takeKeptStatus(const QString &statusId, const KeptList &list, const QString &categories);
    // The board's fetch `request` failed: its kept list while it is still the newest.
    void recallBoard(const QString &statusId, quint64 request);
    // The back office answered: the statuses on kept lists are fetched anew.
    void refetchKept();
    void setStatusKept(const QString &statusId, std::optional<qint64> fetchedAtMs);
    void setBoardKept(std::optional<qint64> fetchedAtMs);
    // The next try of the kept statuses, while any is in use; none once none is.
    void scheduleKeptRetry();

    ServiceAccess &m_services;
    const ShopContext &m_shop;
    KeptLists *m_kept;
    TicketFetcher *m_fetcher;

    KotModel m_currentKotModel;
    std::optional<QList<FinishedTicket>> m_servedTickets;
    KotModel m_pendingKotModel;
    std::optional<qsizetype> m_cancelKotCount;
    std::optional<qsizetype> m_cancelItemsCount;
    TicketList m_pendingKotList;
    QTimer *m_pendingKotTimer = nullptr;
    // Started when a long board list is let go of: by the time it fires, the board has
    // let go of its records too, and their pages go back to the system.
    QTimer *m_giveBackTimer;

    // The status whose board is on show: answers for any other status are dropped.
    QString m_boardStatusId;
    // Board fetches are numbered; an answer older than the newest applied one is dropped.
    quint64 m_boardRequestsSent = 0;
    quint64 m_boardRequestApplied = 0;

    // Statuses whose model a fetch filled in this run: a kept list never replaces it.
    QSet<QString> m_fetchedStatuses;
    // Statuses whose model holds a kept list, with when it was fetched.
    QHash<QString, qint64> m_keptAtMs;
    std::optional<qint64> m_boardKeptAtMs;
    // Fetches of kept statuses sent after the back office answered again.
    QSet<QString> m_refetching;
    ClockTimer *m_keptRetry = nullptr;
    int m_keptRetries = 0;
    // Statuses whose kept list is being read.
    QSet<QString> m_recalling;
    bool m_boardRefetching = false;
};
