// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/home_controller.h"

#include "board/category_filter.h"
#include "controller/count_answer.h"
#include "controller/kept_lists.h"
#include "controller/ticket_answer.h"
#include "controller/ticket_fetcher.h"
#include "controller/ticket_filter.h"
#include "controller/ticket_order.h"
#include "network/service_access.h"
#include "network/success_feed.h"
#include "settings/login_preferences.h"
#include "settings/shop_context.h"
#include "utils/clock_timer.h"
#include "utils/console.h"
#include "utils/free_memory.h"
#include "utils/release_elsewhere.h"

#include <QDateTime>
#include <QPointer>
#include <QThreadPool>

namespace {

// A board list this long leaves megabytes of free memory spread among what stays when
// it goes, which the heaps keep unless asked; a shorter one is not worth the walk.
constexpr qsizetype kLongList = 500;
// Starting the single-shot timer again restarts its wait, so leaving several long boards in quick
// succession leads to one walk of the heaps, two seconds after the last.
constexpr int kGiveBackAfterMs = 2000;

// Puts `value` in `member`; what `member` held is freed away from the screen's thread.
template <typename T>
void replace(T &member, T value)
{
    // After the swap `value` holds the old contents, so the member is already usable in its new
    // state when the old one is handed over to be freed.
    std::swap(member, value);
    releaseElsewhere(std::move(value));
}

// Adds a second to every running ticket; true when at least one advanced.
bool advance(const TicketList &tickets)
{
    bool advanced = false;
    for (const auto &ticket : tickets) {
        if (ticket->isTimerStopped)
            continue;
        // The list is const but holds pointers, so this advances the ticket records themselves,
        // for whoever else shares them.
        ++ticket->elapsedSeconds;
        advanced = true;
    }
    return advanced;
}

QString keptTimeText(qint64 wallMs)
{
    return QDateTime::fromMSecsSinceEpoch(wallMs).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// What a count answer keeps of a status other than the pending one.
CountAnswer::Keep countKeep(const QString &statusId)
{
    using Keep = CountAnswer::Keep;
    // Status 3 keeps a small record of each ticket because takeCount() hands them on as the served
    // tickets. Status 4 leaves out cancelled tickets, as takeBoard() does for its board.
    return statusId == QLatin1String("3")   ? Keep::Finished
           : statusId == QLatin1String("4") ? Keep::CountWithoutCancelled
                                            : Keep::Count;
}

CountAnswer readCount(const QString &statusId, const QByteArray &contentType, const QByteArray &body)
{
    return CountAnswer::read(contentType, body, countKeep(statusId));
}

} // namespace

HomeController::HomeController(ServiceAccess &services, const ShopContext &shop, KeptLists *kept, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_shop(shop)
    , m_kept(kept)
    , m_fetcher(new TicketFetcher(services, this))
    , m_giveBackTimer(new QTimer(this))
{
    m_giveBackTimer->setSingleShot(true);
    m_giveBackTimer->setInterval(kGiveBackAfterMs);
    // The walk runs on a pool thread and captures nothing of the controller, so it may still be
    // running after the controller is gone.
    connect(m_giveBackTimer, &QTimer::timeout, this,
            [] { QThreadPool::globalInstance()->start([] { FreeMemory::giveBack(); }); });
    // Without kept lists there is no retry timer; scheduleKeptRetry() then does nothing.
    if (m_kept) {
        m_keptRetry = new ClockTimer(m_kept->clock(), this);
        connect(m_keptRetry, &ClockTimer::timeout, this, [this] {
            // Counted before the next wait is worked out, so that each round without success waits
            // longer than the one before, up to the cap.
            ++m_keptRetries;
            refetchKept();
            // A refetch that fails leaves the kept marks as they are, so nothing else would arm
            // the timer again.
            scheduleKeptRetry();
        });
    }
    // A success of any back office request suggests that the service can be reached, so kept lists
    // are refetched at once instead of waiting for the retry timer.
    connect(&services.successes(), &SuccessFeed::succeeded, this, [this](SuccessFeed::Service service) {
        if (service == SuccessFeed::Service::BackOffice)
            refetchKept();
    });
}

HomeController::~HomeController() = default;

// Switches the board to another status. The board is emptied at once, so tickets of the former
// status don't stand under the new tab while the answer is awaited; then the tab's count and the
// board are asked for separately.
void HomeController::getData(const QString &statusId)
{
    m_boardStatusId = statusId;
    // A day's served board is thousands of records: a cook's look at it should not
    // keep the program that much larger for the rest of the day.
    if (m_currentKotModel.ticketCount() >= kLongList)
        m_giveBackTimer->start();
    replace(m_currentKotModel, KotModel());
    // Must come before fetchBoard(): while the board is marked as kept, recallBoard() refuses to
    // recall a list, and the new status would stay empty after a failed fetch.
    setBoardKept(std::nullopt);
    emit currentKotModelChanged();
    getTabBarLength(statusId);
    fetchBoard(statusId);
}

void HomeController::fetchBoard(const QString &statusId)
{
    // The numbers only grow, which lets an answer be placed against the others whatever order they
    // arrive in.
    const quint64 request = ++m_boardRequestsSent;
    const QString url = m_services.urls().ordersForStatus(m_shop.shopId(), statusId);
    // Kept for whom it was asked for, whoever is signed in when it comes.
    const std::optional<KeptLists::Owner> owner = m_kept ? m_kept->owner() : std::nullopt;
    m_fetcher->fetch(
        url,
        [this, statusId, request, owner](const TicketAnswer &read) {
            m_boardRefetching = false;
            // A tab tapped before this answer arrived owns the board now; and after
            // taps on 3, 5 and 3 again, the first answer for 3 must not replace the
            // newer one.
            if (statusId != m_boardStatusId || request < m_boardRequestApplied) {
                settle(Operation::BoardFetch, statusId, Outcome::Stale);
                return;
            }
            // Example: requests 1 (status 3), 2 (status 5) and 3 (status 3) are sent. If 3 is
            // answered first this becomes 3, and the late answer to 1 is dropped since 1 < 3. If 1
            // is answered first it is shown until 3 replaces it.
            m_boardRequestApplied = request;
            if (m_kept)
                m_kept->keep(KeptLists::boardOfStatus(statusId), owner, read);
            takeBoard(statusId, read);
            setBoardKept(std::nullopt);
            settle(Operation::BoardFetch, statusId, Outcome::Applied);
        },
        [this, statusId, request](const QString &) {
            m_boardRefetching = false;
            // The operation still settles as Failed when a kept list fills the board: the outcome
            // tells of the fetch, not of what is on show.
            recallBoard(statusId, request);
            settle(Operation::BoardFetch, statusId, Outcome::Failed);
        });
}

// Fresh and kept answers both come through here, so that they are sorted and filtered alike. An
// answer without a list skips both steps but is still announced, so views show the empty board.
void HomeController::takeBoard(const QString &statusId, const TicketAnswer &answer)
{
    replace(m_currentKotModel, answer.model);
    if (TicketList *tickets = m_currentKotModel.tickets()) {
        TicketOrder::sortAndReport(*tickets);
        if (statusId == QLatin1String("4"))
            *tickets = TicketFilter::withoutCancelled(*tickets);
    }
    emit currentKotModelChanged();
}

// Refreshes what is held for one status apart from the board. Status 1 takes its tickets whole;
// the others are read as a CountAnswer, which drops each record once counted. On either path
// fresh() runs before the answer is taken and applied() after it, and a failure turns to the kept
// list.
void HomeController::getTabBarLength(const QString &statusId)
{
    QString categories;
    try {
        categories = LoginPreferences::readText(LoginPreferences::terminalCatIdsKey);
    } catch (const PreferenceError &) {
        // No request goes out on this path, so no answer would clear the mark, and refetchKept()
        // would skip this status from then on.
        m_refetching.remove(statusId);
        settle(Operation::CountFetch, statusId, Outcome::Failed);
        return;
    }

    const QString url = m_services.urls().ordersForStatus(m_shop.shopId(), statusId);
    const std::optional<KeptLists::Owner> owner = m_kept ? m_kept->owner() : std::nullopt;
    // Before either kind of fresh answer is taken: kept as it came, and never to be
    // replaced by a kept one.
    const auto fresh = [this, statusId, owner](const TicketAnswer &answer) {
        m_refetching.remove(statusId);
        if (m_kept)
            m_kept->keep(KeptLists::boardOfStatus(statusId), owner, answer);
        // From here on a kept list still being recalled or read for this status is dropped when it
        // arrives.
        m_fetchedStatuses.insert(statusId);
    };
    const auto applied = [this, statusId] {
        // Clears the offline mark, and with the last mark gone the retry timer stops.
        setStatusKept(statusId, std::nullopt);
        settle(Operation::CountFetch, statusId, Outcome::Applied);
    };
    const auto failed = [this, statusId, categories](const QString &) {
        m_refetching.remove(statusId);
        recallStatus(statusId, categories);
        settle(Operation::CountFetch, statusId, Outcome::Failed);
    };

    if (statusId == QLatin1String("1")) {
        m_fetcher->fetch(
            url,
            [this, categories, fresh, applied](const TicketAnswer &read) {
                fresh(read);
                takePending(read, categories);
                applied();
            },
            failed);
        return;
    }
    m_fetcher->fetchAs<CountAnswer>(
        url,
        [statusId](const QByteArray &contentType, const QByteArray &body) {
            return readCount(statusId, contentType, body);
        },
        [this, statusId, fresh, applied](const CountAnswer &answer) {
            fresh(answer);
            takeCount(statusId, answer);
            applied();
        },
        failed);
}

// Holds the answer twice: m_pendingKotModel with all its tickets, and m_pendingKotList with those
// left by the filter for this terminal's categories. Only the second is sorted and counted up by
// the timer.
void HomeController::takePending(const TicketAnswer &read, const QString &categories)
{
    replace(m_pendingKotModel, read.model);
    // Stays empty when the answer has no list or an empty one, which clears the tickets shown
    // before.
    TicketList pending;
    if (const TicketList *tickets = m_pendingKotModel.tickets(); tickets && !tickets->isEmpty())
        pending = TicketFilter::forBoard(*tickets, categories);
    replace(m_pendingKotList, pending);
    TicketOrder::sortAndReport(m_pendingKotList);
    emit pendingKotModelChanged();
    emit pendingKotListChanged();
    startPendingTimer();
}

void HomeController::takeCount(const QString &statusId, const CountAnswer &answer)
{
    if (statusId == QLatin1String("3")) {
        // Stays absent when the answer had no list, so that "not known" differs from a day with no
        // served tickets.
        std::optional<QList<FinishedTicket>> served;
        if (answer.count)
            served = answer.finished;
        replace(m_servedTickets, std::move(served));
        emit servedTicketsChanged();
    } else if (statusId == QLatin1String("5")) {
        m_cancelKotCount = answer.count;
        emit cancelKotCountChanged();
    } else if (statusId == QLatin1String("4")) {
        // An absent list in the answer's data counts 0.
        m_cancelItemsCount = answer.model.data ? std::optional(answer.count.value_or(0)) : std::nullopt;
        emit cancelItemsCountChanged();
    }
}

void HomeController::recallStatus(const QString &statusId, const QString &categories)
{
    const QString board = KeptLists::boardOfStatus(statusId);
    // Asks for a kept list only while the status has nothing better: no fresh answer, no kept list
    // on show already and no recall under way. Repeated failures therefore don't read the same
    // list again.
    if (!m_kept || board.isEmpty() || m_fetchedStatuses.contains(statusId) || m_keptAtMs.contains(statusId)
        || m_recalling.contains(statusId))
        return;
    m_recalling.insert(statusId);
    // The recall can answer after the controller is gone, hence the guarded pointer, which is
    // tested before anything else is touched.
    m_kept->recall(board,
                   [self = QPointer<HomeController>(this), statusId, categories](const std::optional<KeptList> &list) {
                       if (!self)
                           return;
                       self->m_recalling.remove(statusId);
                       // A fetch filled the model meanwhile: it wins.
                       if (!list || self->m_fetchedStatuses.contains(statusId))
                           return;
                       self->takeKeptStatus(statusId, *list, categories);
                   });
}

void HomeController::takeKeptStatus(const QString &statusId, const KeptList &list, const QString &categories)
{
    const qint64 fetchedAtMs = list.fetchedAtMs;
    // The reading threads answer through the fetcher, which goes with this controller.
    const auto taken = [this, statusId, fetchedAtMs](qsizetype tickets) {
        // Marking the status as kept also arms the retry timer, so a list shown from the store
        // leads to new attempts at a fresh one.
        setStatusKept(statusId, fetchedAtMs);
        Console::line(QStringLiteral("Offline: showing the tickets of status %1 as they were at %2 (%3 tickets)")
                          .arg(statusId, keptTimeText(fetchedAtMs))
                          .arg(tickets));
    };
    const auto ignored = [statusId](const QString &reason) {
        Console::line(QStringLiteral("The kept list of status %1 is ignored: %2").arg(statusId, reason));
    };

    if (statusId == QLatin1String("1")) {
        m_fetcher->readAs<TicketAnswer>(
            list.contentType, list.body, &TicketAnswer::read,
            [this, statusId, categories, taken](const TicketAnswer &read) {
                // Checked a second time because reading the body takes a while too, and a fresh
                // answer may have come in since the recall returned.
                if (m_fetchedStatuses.contains(statusId))
                    return;
                takePending(read, categories);
                taken(read.model.ticketCount());
            },
            ignored);
        return;
    }
    // Read as a fresh answer is: the counts keep no records of a kept list either.
    m_fetcher->readAs<CountAnswer>(
        list.contentType, list.body,
        [statusId](const QByteArray &contentType, const QByteArray &body) {
            return readCount(statusId, contentType, body);
        },
        [this, statusId, taken](const CountAnswer &answer) {
            if (m_fetchedStatuses.contains(statusId))
                return;
            takeCount(statusId, answer);
            taken(answer.count.value_or(0));
        },
        ignored);
}

void HomeController::recallBoard(const QString &statusId, quint64 request)
{
    const QString board = KeptLists::boardOfStatus(statusId);
    // A board on a kept list already keeps it through a failed refetch.
    if (!m_kept || board.isEmpty() || m_boardKeptAtMs || request != m_boardRequestsSent)
        return;
    // True while the kept list is still wanted: the same tab, no newer request sent, this one not
    // answered, and no kept list on the board yet. It is asked after the recall and again after
    // the reading, since a tap can come during either.
    const auto current = [this, statusId, request] {
        return statusId == m_boardStatusId && request == m_boardRequestsSent && m_boardRequestApplied < request
               && !m_boardKeptAtMs;
    };
    m_kept->recall(
        board, [self = QPointer<HomeController>(this), statusId, current](const std::optional<KeptList> &list) {
            // The test of self must stay first: current() reads members of the controller.
            if (!self || !list || !current())
                return;
            const qint64 fetchedAtMs = list->fetchedAtMs;
            self->m_fetcher->readAs<TicketAnswer>(
                list->contentType, list->body, &TicketAnswer::read,
                [self, statusId, current, fetchedAtMs](const TicketAnswer &read) {
                    if (!current())
                        return;
                    self->takeBoard(statusId, read);
                    self->setBoardKept(fetchedAtMs);
                },
                [statusId](const QString &reason) {
                    Console::line(QStringLiteral("The kept list of status %1 is ignored: %2").arg(statusId, reason));
                });
        });
}

// Asks again for each list that is on show from the store. The marks in m_refetching and
// m_boardRefetching keep a retry and a back office success that come close together from sending
// the same request twice.
void HomeController::refetchKept()
{
    // A copy of the keys, since getTabBarLength() leads to code that changes m_keptAtMs.
    const QList<QString> kept = m_keptAtMs.keys();
    for (const QString &statusId : kept) {
        if (m_refetching.contains(statusId))
            continue;
        m_refetching.insert(statusId);
        getTabBarLength(statusId);
    }
    if (m_boardKeptAtMs && !m_boardRefetching) {
        m_boardRefetching = true;
        // fetchBoard() and not getData(), which would empty the board: the kept tickets stay on
        // show until a fresh answer replaces them.
        fetchBoard(m_boardStatusId);
    }
}

void HomeController::scheduleKeptRetry()
{
    if (!m_keptRetry)
        return;
    // The count of retries starts over once nothing kept is on show, so the next outage begins
    // with short waits again.
    if (m_keptAtMs.isEmpty() && !m_boardKeptAtMs) {
        m_keptRetry->stop();
        m_keptRetries = 0;
        return;
    }
    // The wait doubles from 1 second: 1, 2, 4, 8, 16, then 32 cut to 30, where it stays. A timer
    // already running is left alone, so a further list marked as kept doesn't put the retry off.
    if (!m_keptRetry->isActive())
        m_keptRetry->start(qMin(qint64(1000) << qMin(m_keptRetries, 5), qint64(30000)));
}

std::optional<qint64> HomeController::keptFetchedAtMs(const QString &statusId) const
{
    const auto it = m_keptAtMs.constFind(statusId);
    return it == m_keptAtMs.cend() ? std::nullopt : std::optional<qint64>(*it);
}

void HomeController::setStatusKept(const QString &statusId, std::optional<qint64> fetchedAtMs)
{
    // Two absent values compare equal, so a fresh answer for a status that was not kept ends here
    // without a signal.
    if (keptFetchedAtMs(statusId) == fetchedAtMs)
        return;
    if (fetchedAtMs)
        m_keptAtMs.insert(statusId, *fetchedAtMs);
    else
        m_keptAtMs.remove(statusId);
    scheduleKeptRetry();
    emit keptListsChanged();
}

void HomeController::setBoardKept(std::optional<qint64> fetchedAtMs)
{
    if (m_boardKeptAtMs == fetchedAtMs)
        return;
    // Stored before scheduleKeptRetry(), which reads it to decide whether the timer should run.
    m_boardKeptAtMs = fetchedAtMs;
    scheduleKeptRetry();
    emit keptListsChanged();
}

// Called with each pending list taken in, but the timer is made once and then keeps running, also
// while the list is empty.
void HomeController::startPendingTimer()
{
    if (!m_pendingKotTimer) {
        m_pendingKotTimer = new QTimer(this);
        m_pendingKotTimer->setInterval(std::chrono::seconds(1));
        connect(m_pendingKotTimer, &QTimer::timeout, this, [this] {
            // No signal when each ticket's timer is stopped or the list is empty, which spares the
            // views a needless repaint.
            if (advance(m_pendingKotList))
                emit pendingKotTimerTicked();
        });
    }
    // Starting a running timer would begin its second anew, so frequent answers would make the
    // tickets' counts fall behind.
    if (!m_pendingKotTimer->isActive())
        m_pendingKotTimer->start();
}

bool HomeController::checkOrderCategoryIds(const QString &terminalIds, const QString &ids)
{
    return CategoryFilter::idsShare(terminalIds, ids);
}

void HomeController::settle(Operation operation, const QString &statusId, Outcome outcome)
{
    emit operationSettled(operation, statusId, outcome);
}
