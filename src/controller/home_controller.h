// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/recent_deliveries.h"
#include "live/live_link_status.h"
#include "model/kot_model.h"
#include "ticket/ticket_words.h"
#include "utils/clock.h"
#include "utils/clock_timer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class ApiService;
class FinishUndo;
class Outbox;
struct TicketAnswer;

// The single source of the ticket lists and counts that the home screen's tabs show,
// and the sender of the kitchen's status changes. One instance serves the whole run
// (see ControllerRegistry).
//
// Observable state. Each member has its own change signal, so a view can watch one
// member alone; read the member again when its signal fires:
//   currentKotModel   the answer for the served/cancelled board on show   currentKotModelChanged
//   servedKotModel    status 3 ("Served KOT" count)                       servedKotModelChanged
//   pendingKotModel   status 1, the source of pendingKotList              pendingKotModelChanged
//   cancelKotModel    status 5 ("Cancel KOT" count)                       cancelKotModelChanged
//   cancelItemsModel  status 4 without fully cancelled tickets            cancelItemsModelChanged
//   kotList           the live board's tickets                            kotListChanged
//   pendingKotList    the pending board's tickets                         pendingKotListChanged
// "Changed" means the member was replaced (or emptied) by a fetch. The one-second
// timers advance `elapsedSeconds` of the running tickets in place and announce that
// with kotTimerTicked / pendingKotTimerTicked instead, so that views can repaint their
// timers without rebuilding anything; a tick in which no ticket advanced is silent.
//
// Ticket records are shared (std::shared_ptr): the boards edit them in place, and
// the tickets of pendingKotList are the very records of pendingKotModel. Every fetch
// replaces its list with fresh records, so such edits last until the next fetch.
//
// All operations return at once and finish later on this thread; none of them fails
// towards its caller. operationSettled reports each end, for callers that need to
// know (tests, progress indicators); views of the lists don't need it.
//
// The kitchen's changes go through the outbox (see Outbox): kept on disk, sent in
// order per ticket and again until the back office has them. Until then the live
// list keeps the cook's word over what the back office reports (see
// TicketRules::applyWaiting).
class HomeController : public QObject
{
    Q_OBJECT

public:
    enum class Operation {
        BoardFetch,   // getData: currentKotModel
        CountFetch,   // getTabBarLength: the status's model (and pendingKotList)
        LiveFetch,    // getSocketData: kotList
        ItemUpdate,   // updateStatus: settles when the back office has it, or refused it
        TicketUpdate, // updateKotStatus: the same
        EndTime,      // stopTimerForKot: the same
    };
    Q_ENUM(Operation)

    enum class Outcome {
        Applied, // the answer was taken in (updates: stored, notification sent on)
        Failed,  // no usable answer, or nothing to send; state as the failure left it
        Stale,   // a newer request had already been answered or asked for; dropped
    };
    Q_ENUM(Outcome)

    // Sends through the outbox registered with ControllerRegistry, else through one of
    // its own that keeps the changes in memory only.
    // `clock`: what the live list's retries, safety refresh and recent deliveries run on.
    explicit HomeController(QObject *parent = nullptr, Clock &clock = Clock::system());
    ~HomeController() override;

    // The outbox the changes go through.
    Outbox *outbox();
    // The finishes that can still be taken back.
    FinishUndo *finishUndo() const { return m_finishUndo; }

    const KotModel &currentKotModel() const { return m_currentKotModel; }
    const KotModel &servedKotModel() const { return m_servedKotModel; }
    const KotModel &pendingKotModel() const { return m_pendingKotModel; }
    const KotModel &cancelKotModel() const { return m_cancelKotModel; }
    const KotModel &cancelItemsModel() const { return m_cancelItemsModel; }
    const TicketList &kotList() const { return m_kotList; }
    const TicketList &pendingKotList() const { return m_pendingKotList; }
    // Whether the live list is live; the boards that hold a live link have it watch
    // their channel, and every live fetch reports to it.
    LiveLinkStatus *liveLinkStatus() { return &m_liveLinkStatus; }
    // The one-second timers; nullptr until started.
    const QTimer *kotTimer() const { return m_kotTimer; }
    const QTimer *pendingKotTimer() const { return m_pendingKotTimer; }

    // Status ids are decimal text: "0" live, "1" pending, "3" served, "4" tickets with
    // cancelled items, "5" cancelled tickets.

    // Empties currentKotModel at once, starts getTabBarLength(statusId) and refills
    // currentKotModel with the answer, in ticket order (status 4: without fully
    // cancelled tickets). An answer that arrives after another status was asked for,
    // or after a newer answer was taken in, is dropped. On failure currentKotModel
    // stays empty.
    void getData(const QString &statusId, const QString &shopId);
    // Fetches one status (currentShopId) into its model: "3" servedKotModel, "1"
    // pendingKotModel and pendingKotList (then startPendingTimer), "5" cancelKotModel,
    // "4" cancelItemsModel. Any other id is fetched and dropped.
    void getTabBarLength(const QString &statusId);
    // Fetches the shop's live tickets and rebuilds kotList, then startTimer. Failures
    // write "getSocketData error: " + the reason. An answer never replaces the list
    // with a state older than one already applied.
    //
    // Every ordered list (this one, pendingKotList, currentKotModel) puts tickets whose
    // "kot_id" has no ticket number after the numbered ones, in answer order, and
    // writes one console line per such ticket and fetch; the fetch goes on as usual.
    void getSocketData();
    // The live link has just come up (first connect or reconnect): events sent while
    // it was down are lost, so the list is fetched again. The fetch starts after this
    // call: at once, or, when a live fetch went out less than a second ago, once that
    // second is over, so a reconnect right after a return costs one more fetch and
    // never a burst.
    void catchUpLiveList();
    // The live board is back on show without its link: a fetch from the last second
    // is recent enough, anything older is fetched again now.
    void refreshStaleLiveList();
    // Whether a board on show (`by`) wants the live list kept current. While any does,
    // a failed live fetch is tried again after 1, 2, 4 … 30 s until one works, and the
    // list is fetched every liveRefreshSeconds even when no event came (a "new-order"
    // the server never sent hides an order no longer than that); both go at most one
    // live fetch a second. An answer the same as the last one changes nothing on show.
    void setLiveListWanted(QObject *by, bool wanted);
    bool isLiveListWanted() const { return !m_liveWanted.isEmpty(); }
    // 0 turns the safety refresh off.
    void setLiveRefreshSeconds(int seconds);
    // A retry of a failed live fetch waits (tests).
    bool liveRetryPending() const { return m_liveRetry.isActive(); }
    // True while a catch-up waits for its second to pass.
    bool catchUpPending() const { return m_catchUpTimer.isActive(); }
    // Start the one-second timers unless they run; nothing ever stops them.
    void startTimer();
    void startPendingTimer();

    // True when the two comma-separated id lists share an id (exact text, no trimming).
    static bool checkOrderCategoryIds(const QString &terminalIds, const QString &ids);

    // Posts one item's status word through the outbox; once the back office has it,
    // the order is announced to the notification service. A word without a code
    // sends nothing. `hold`: an outbox hold (see Outbox::hold) it waits under, so that
    // it can still be taken back (see FinishUndo); 0 sends at once.
    void updateStatus(const QString &kotId, const QString &itemId, const QString &itemStatusWord, const QString &shopId,
                      const QString &orderId, quint64 hold = 0);
    // The same for a whole ticket's stage word ("Pending", "Complete", "Finish").
    void updateKotStatus(const QString &kotId, const QString &ticketStageWord, const QString &shopId,
                         const QString &orderId, quint64 hold = 0);
    // Sends the ticket's end time, taken now, through the outbox; no notification follows.
    void stopTimerForKot(const QString &orderId, const QString &kotId, const QString &shopId, quint64 hold = 0);

    // Takes a finished ticket off the live board. Returns false (and tells no one)
    // when the ticket is no longer in kotList, for example after a refetch.
    bool removeFromKotList(const std::shared_ptr<OrderList> &ticket);
    // Puts a ticket back on the live board: in the place of `replacing` while that is
    // still listed, else in ticket order. Returns false (and changes nothing) when a
    // ticket with its id is listed already, brought back by a fetch.
    bool putBackOnKotList(const std::shared_ptr<OrderList> &ticket, const std::shared_ptr<OrderList> &replacing);

Q_SIGNALS:
    void currentKotModelChanged();
    void servedKotModelChanged();
    void pendingKotModelChanged();
    void cancelKotModelChanged();
    void cancelItemsModelChanged();
    void kotListChanged();
    void pendingKotListChanged();
    void kotTimerTicked();
    void pendingKotTimerTicked();
    // `statusId` is the fetched status for BoardFetch and CountFetch, empty otherwise.
    void operationSettled(HomeController::Operation operation, const QString &statusId,
                          HomeController::Outcome outcome);

private:
    using FetchDone = std::function<void(const TicketAnswer &answer)>;

    // What a live list was made of: the same again makes the same list.
    struct LiveFingerprint
    {
        size_t bodyHash = 0;
        QString shopId;
        QString categories;
        QHash<QString, TicketWords> words;
        friend bool operator==(const LiveFingerprint &, const LiveFingerprint &) = default;
    };

    // Sends one GET on a fresh ApiService and reads the answer as a KotModel, off this
    // thread; `done` and `failed` run back on it, in the order the answers came.
    // `failed` gets the reason when the request or the read fails.
    void fetchTickets(const QString &url, FetchDone done, std::function<void(const QString &reason)> failed);
    // The same with a reading of its own (a TicketAnswer or more), run off this thread.
    template <typename Answer>
    void fetchAnswer(const QString &url,
                     std::function<Answer(const QByteArray &contentType, const QByteArray &body)> read,
                     std::function<void(const Answer &answer)> done, std::function<void(const QString &reason)> failed);
    ApiService *freshApi();
    // TicketOrder::sort, with a console line for each ticket it could not number.
    static void orderTickets(TicketList &tickets);
    static void reportUnnumbered(const TicketList &unnumbered);
    bool liveFetchSentLately() const;
    void liveFetchFailed(quint64 request);
    void scheduleLiveRetry();
    void scheduleLiveRefresh();
    // The words laid over a live list: the changes that arrived lately (see
    // RecentDeliveries), and over them those still waiting in the outbox.
    QHash<QString, TicketWords> overlayWords(const QString &shopId) const;
    // Lays the words over the list on show again (the outbox has read its file).
    void reapplyOverlay();
    // The name of an item on the live board, for the list of waiting changes.
    QString itemName(const QString &kotId, const QString &itemId) const;
    void settle(Operation operation, const QString &statusId, Outcome outcome);
    // Adds a second to every running ticket; true when at least one advanced.
    static bool advance(const TicketList &tickets);

    KotModel m_currentKotModel;
    KotModel m_servedKotModel;
    KotModel m_pendingKotModel;
    KotModel m_cancelKotModel;
    KotModel m_cancelItemsModel;
    TicketList m_kotList;
    TicketList m_pendingKotList;
    QTimer *m_kotTimer = nullptr;
    QTimer *m_pendingKotTimer = nullptr;
    // Reads answers one at a time, so that they are taken in as they arrived.
    QThreadPool m_readers;

    // The status whose board is on show: answers for any other status are dropped.
    QString m_boardStatusId;
    // Board and live fetches are numbered; an answer older than the newest applied
    // one is dropped.
    quint64 m_boardRequestsSent = 0;
    quint64 m_boardRequestApplied = 0;
    quint64 m_liveRequestsSent = 0;
    quint64 m_liveRequestApplied = 0;
    Clock &m_clock;
    // When the last live fetch went out (steady clock); none before the first.
    std::optional<qint64> m_lastLiveFetchMs;
    ClockTimer m_catchUpTimer;
    QPointer<Outbox> m_outbox;
    // The outbox of a run without a registered one; it keeps the changes in memory only.
    Outbox *m_ownOutbox = nullptr;
    LiveLinkStatus m_liveLinkStatus;
    FinishUndo *m_finishUndo = nullptr;
    RecentDeliveries m_recentDeliveries;
    // The last live list taken in; empty after any change to the list on show.
    LiveFingerprint m_lastLive;
    QSet<QObject *> m_liveWanted;
    int m_liveFailures = 0;
    int m_liveRefreshSeconds = 30;
    ClockTimer m_liveRetry;
    ClockTimer m_liveRefresh;
};
