// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/home_controller.h"

#include "board/category_filter.h"
#include "controller/controller_registry.h"
#include "controller/finish_undo.h"
#include "controller/live_answer.h"
#include "controller/outbox.h"
#include "controller/ticket_answer.h"
#include "controller/ticket_filter.h"
#include "controller/ticket_order.h"
#include "model/json_type_error.h"
#include "network/api_service.h"
#include "network/back_office_time.h"
#include "network/back_office_urls.h"
#include "network/network_access.h"
#include "settings/current_shop_id.h"
#include "settings/login_preferences.h"
#include "ticket/ticket_rules.h"
#include "ticket/wire_words.h"
#include "utils/console.h"
#include "utils/release_elsewhere.h"

#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
#include <optional>

namespace {

// The live board shows a fetched ticket with a ready item as complete: settled as the
// list is taken in, so that laying a card out never changes its record.
void settleStages(const TicketList &tickets)
{
    for (const std::shared_ptr<OrderList> &ticket : tickets)
        *ticket = TicketRules::settleStage(*ticket);
}

const QString kLiveErrorPrefix = QStringLiteral("getSocketData error: ");

// The terminal's category ids; empty (all categories) when none are stored.
// Throws PreferenceError when the preference can't be read.
QString terminalCategories()
{
    return LoginPreferences::readText(LoginPreferences::terminalCatIdsKey);
}

// Puts `value` in `member`; what `member` held is freed away from the screen's thread.
template <typename T>
void replace(T &member, T value)
{
    std::swap(member, value);
    releaseElsewhere(std::move(value));
}

// A live fetch sent less than this long ago makes a catch-up wait (or, where a
// recent list is good enough, makes it unnecessary).
constexpr qint64 kCatchUpSpacingMs = 1000;

// A failed live fetch is tried again after 1, 2, 4 … 30 s.
constexpr qint64 kFirstLiveRetryMs = 1000;
constexpr qint64 kLongestLiveRetryMs = 30 * 1000;

QTimer *makeTickTimer(QObject *owner)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(std::chrono::seconds(1));
    return timer;
}

std::optional<HomeController::Operation> operationOf(const OutboxRecord &record)
{
    if (record.kind == Outbox::itemKind)
        return HomeController::Operation::ItemUpdate;
    if (record.kind == Outbox::ticketKind)
        return HomeController::Operation::TicketUpdate;
    if (record.kind == Outbox::endTimeKind)
        return HomeController::Operation::EndTime;
    return std::nullopt;
}

OutboxRecord updateRecord(const QString &kind, const QString &url, const QString &kotId, const QString &orderId,
                          const QString &itemId, const QString &shopId, const QString &word)
{
    OutboxRecord record;
    record.kind = kind;
    record.method = QStringLiteral("POST");
    record.url = url;
    record.body = QString::fromUtf8(QJsonDocument(QJsonObject()).toJson(QJsonDocument::Compact));
    record.kotId = kotId;
    record.orderId = orderId;
    record.itemId = itemId;
    record.shopId = shopId;
    record.word = word;
    return record;
}

} // namespace

HomeController::HomeController(QObject *parent, Clock &clock)
    : QObject(parent)
    , m_clock(clock)
    , m_catchUpTimer(clock)
    , m_recentDeliveries(clock)
    , m_liveRetry(clock)
    , m_liveRefresh(clock)
{
    m_readers.setMaxThreadCount(1);
    connect(&m_catchUpTimer, &ClockTimer::timeout, this, &HomeController::getSocketData);
    // Both share the pacing of catch-ups: never more than one live fetch a second.
    connect(&m_liveRetry, &ClockTimer::timeout, this, &HomeController::catchUpLiveList);
    connect(&m_liveRefresh, &ClockTimer::timeout, this, &HomeController::catchUpLiveList);
    m_finishUndo = new FinishUndo(this, clock);
    outbox();
}

Outbox *HomeController::outbox()
{
    // The registered outbox is the program's; a start-up run again (tests) replaces it.
    Outbox *current = ControllerRegistry::find<Outbox>();
    if (!current) {
        if (!m_ownOutbox)
            m_ownOutbox = new Outbox(nullptr, this);
        current = m_ownOutbox;
    }
    if (current == m_outbox)
        return current;
    if (m_outbox)
        disconnect(m_outbox, nullptr, this, nullptr);
    m_outbox = current;
    connect(current, &Outbox::delivered, this, [this](const OutboxRecord &record) {
        m_recentDeliveries.add(record, m_liveRequestsSent);
        if (const auto operation = operationOf(record))
            settle(*operation, {}, Outcome::Applied);
    });
    connect(current, &Outbox::loaded, this, &HomeController::reapplyOverlay);
    connect(current, &Outbox::refused, this, [this](const OutboxRecord &record) {
        if (const auto operation = operationOf(record))
            settle(*operation, {}, Outcome::Failed);
    });
    return current;
}

HomeController::~HomeController() = default;

void HomeController::getData(const QString &statusId, const QString &shopId)
{
    m_boardStatusId = statusId;
    const quint64 request = ++m_boardRequestsSent;
    replace(m_currentKotModel, KotModel());
    emit currentKotModelChanged();

    const QString url = BackOfficeUrls::ordersForStatus(shopId, statusId);
    getTabBarLength(statusId);
    fetchTickets(
        url,
        [this, statusId, request](const TicketAnswer &read) {
            const KotModel &answer = read.model;
            // A tab tapped before this answer arrived owns the board now; and after
            // taps on 3, 5 and 3 again, the first answer for 3 must not replace the
            // newer one.
            if (statusId != m_boardStatusId || request < m_boardRequestApplied) {
                settle(Operation::BoardFetch, statusId, Outcome::Stale);
                return;
            }
            m_boardRequestApplied = request;
            replace(m_currentKotModel, answer);
            if (TicketList *tickets = m_currentKotModel.tickets()) {
                orderTickets(*tickets);
                if (statusId == QLatin1String("4"))
                    *tickets = TicketFilter::withoutCancelled(*tickets);
            }
            emit currentKotModelChanged();
            settle(Operation::BoardFetch, statusId, Outcome::Applied);
        },
        [this, statusId](const QString &) { settle(Operation::BoardFetch, statusId, Outcome::Failed); });
}

void HomeController::getTabBarLength(const QString &statusId)
{
    QString categories;
    try {
        categories = terminalCategories();
    } catch (const PreferenceError &) {
        settle(Operation::CountFetch, statusId, Outcome::Failed);
        return;
    }

    fetchTickets(
        BackOfficeUrls::ordersForStatus(currentShopId(), statusId),
        [this, statusId, categories](const TicketAnswer &read) {
            const KotModel &answer = read.model;
            if (statusId == QLatin1String("3")) {
                replace(m_servedKotModel, answer);
                emit servedKotModelChanged();
            } else if (statusId == QLatin1String("1")) {
                replace(m_pendingKotModel, answer);
                TicketList pending;
                if (const TicketList *tickets = m_pendingKotModel.tickets(); tickets && !tickets->isEmpty())
                    pending = TicketFilter::forBoard(*tickets, categories);
                replace(m_pendingKotList, pending);
                orderTickets(m_pendingKotList);
                emit pendingKotModelChanged();
                emit pendingKotListChanged();
                startPendingTimer();
            } else if (statusId == QLatin1String("5")) {
                replace(m_cancelKotModel, answer);
                emit cancelKotModelChanged();
            } else if (statusId == QLatin1String("4")) {
                replace(m_cancelItemsModel, answer);
                // An absent list becomes an empty one, so the count reads 0.
                if (m_cancelItemsModel.data) {
                    m_cancelItemsModel.data->orderList =
                        TicketFilter::withoutCancelled(m_cancelItemsModel.data->orderList.value_or(TicketList()));
                }
                emit cancelItemsModelChanged();
            }
            settle(Operation::CountFetch, statusId, Outcome::Applied);
        },
        [this, statusId](const QString &) { settle(Operation::CountFetch, statusId, Outcome::Failed); });
}

void HomeController::getSocketData()
{
    // This fetch starts after every moment that asked for a catch-up so far.
    m_catchUpTimer.stop();
    m_lastLiveFetchMs = m_clock.steadyMs();
    scheduleLiveRefresh();
    const quint64 request = ++m_liveRequestsSent;
    QString categories;
    try {
        categories = terminalCategories();
    } catch (const PreferenceError &error) {
        Console::line(kLiveErrorPrefix + QString::fromStdString(error.what()));
        liveFetchFailed(request);
        settle(Operation::LiveFetch, {}, Outcome::Failed);
        return;
    }

    const QString shopId = currentShopId();
    fetchAnswer<LiveAnswer>(
        BackOfficeUrls::liveOrders(shopId),
        [categories](const QByteArray &contentType, const QByteArray &body) {
            return LiveAnswer::read(contentType, body, categories);
        },
        [this, request, categories, shopId](const LiveAnswer &read) {
            // Several "new-order" events in a row overlap; never go back to an older state.
            if (request < m_liveRequestApplied) {
                settle(Operation::LiveFetch, {}, Outcome::Stale);
                return;
            }
            m_liveRequestApplied = request;
            m_liveFailures = 0;
            m_liveRetry.stop();
            const KotModel &answer = read.model;
            const TicketList *tickets = answer.tickets();
            m_recentDeliveries.settle(request, tickets ? *tickets : TicketList());
            const QHash<QString, TicketWords> words = overlayWords(shopId);
            // The same answer under the same words makes the same list: the board
            // keeps what it shows (a safety refresh of a quiet kitchen changes nothing).
            const LiveFingerprint fingerprint{read.bodyHash, shopId, categories, words};
            if (m_lastLive == fingerprint) {
                m_liveLinkStatus.fetchSucceeded();
                settle(Operation::LiveFetch, {}, Outcome::Applied);
                return;
            }
            m_lastLive = fingerprint;
            if (words.isEmpty()) {
                // Nothing of the cook's lies over the list: it goes on show as read.
                replace(m_kotList, read.settled);
                reportUnnumbered(read.unnumbered);
            } else {
                TicketList live = read.shown;
                TicketRules::applyWaiting(live, words);
                settleStages(live);
                replace(m_kotList, live);
                orderTickets(m_kotList);
            }
            emit kotListChanged();
            startTimer();
            m_liveLinkStatus.fetchSucceeded();
            settle(Operation::LiveFetch, {}, Outcome::Applied);
        },
        [this, request](const QString &reason) {
            Console::line(kLiveErrorPrefix + reason);
            liveFetchFailed(request);
            settle(Operation::LiveFetch, {}, Outcome::Failed);
        });
}

void HomeController::liveFetchFailed(quint64 request)
{
    // Only the newest fetch says whether the list is current: an older one that fails
    // after a newer went out (or came in) changes nothing on show.
    if (request != m_liveRequestsSent)
        return;
    m_liveLinkStatus.fetchFailed();
    ++m_liveFailures;
    scheduleLiveRetry();
}

void HomeController::scheduleLiveRetry()
{
    // The order that asked for the failed fetch is not on the board yet: ask again,
    // less often the longer the back office fails, until it answers; but only for a
    // board that shows the live list (one that comes on show fetches anyway).
    if (m_liveFailures == 0 || m_liveWanted.isEmpty() || m_liveRetry.isActive())
        return;
    const int doublings = qMin(m_liveFailures - 1, 5);
    m_liveRetry.start(qMin(kFirstLiveRetryMs << doublings, kLongestLiveRetryMs));
}

QHash<QString, TicketWords> HomeController::overlayWords(const QString &shopId) const
{
    // What arrived lately first, what still waits over it: the newer word wins.
    QHash<QString, TicketWords> words = m_recentDeliveries.words(shopId);
    const QHash<QString, TicketWords> waiting =
        m_outbox ? m_outbox->waitingWords(shopId) : QHash<QString, TicketWords>();
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it)
        words[it.key()].takeOver(it.value());
    return words;
}

void HomeController::reapplyOverlay()
{
    const QHash<QString, TicketWords> words = overlayWords(currentShopId());
    if (words.isEmpty() || m_kotList.isEmpty())
        return;
    // The list on show may have come before the outbox knew its file: what the file
    // holds counts for it as well.
    TicketRules::applyWaiting(m_kotList, words);
    settleStages(m_kotList);
    m_lastLive = {};
    emit kotListChanged();
}

void HomeController::setLiveListWanted(QObject *by, bool wanted)
{
    if (wanted) {
        if (!m_liveWanted.contains(by))
            connect(by, &QObject::destroyed, this, [this, by] { setLiveListWanted(by, false); });
        m_liveWanted.insert(by);
    } else {
        if (m_liveWanted.remove(by))
            disconnect(by, &QObject::destroyed, this, nullptr);
    }
    if (m_liveWanted.isEmpty())
        m_liveRetry.stop();
    else
        scheduleLiveRetry();
    scheduleLiveRefresh();
}

void HomeController::setLiveRefreshSeconds(int seconds)
{
    m_liveRefreshSeconds = qMax(0, seconds);
    scheduleLiveRefresh();
}

void HomeController::scheduleLiveRefresh()
{
    if (m_liveWanted.isEmpty() || m_liveRefreshSeconds == 0) {
        m_liveRefresh.stop();
        return;
    }
    // Counted from the last fetch: a list is never older than this while shown.
    m_liveRefresh.start(qint64(m_liveRefreshSeconds) * 1000);
}

void HomeController::catchUpLiveList()
{
    if (!liveFetchSentLately()) {
        getSocketData();
        return;
    }
    // The last fetch may have been answered before the moment that asks now; one more
    // fetch follows once its second is over, for however many moments ask meanwhile.
    if (!m_catchUpTimer.isActive())
        m_catchUpTimer.startAt(*m_lastLiveFetchMs + kCatchUpSpacingMs);
}

void HomeController::refreshStaleLiveList()
{
    if (!liveFetchSentLately())
        getSocketData();
}

bool HomeController::liveFetchSentLately() const
{
    return m_lastLiveFetchMs && m_clock.steadyMs() - *m_lastLiveFetchMs < kCatchUpSpacingMs;
}

void HomeController::startTimer()
{
    if (!m_kotTimer) {
        m_kotTimer = makeTickTimer(this);
        connect(m_kotTimer, &QTimer::timeout, this, [this] {
            if (advance(m_kotList))
                emit kotTimerTicked();
        });
    }
    if (!m_kotTimer->isActive())
        m_kotTimer->start();
}

void HomeController::startPendingTimer()
{
    if (!m_pendingKotTimer) {
        m_pendingKotTimer = makeTickTimer(this);
        connect(m_pendingKotTimer, &QTimer::timeout, this, [this] {
            if (advance(m_pendingKotList))
                emit pendingKotTimerTicked();
        });
    }
    if (!m_pendingKotTimer->isActive())
        m_pendingKotTimer->start();
}

bool HomeController::checkOrderCategoryIds(const QString &terminalIds, const QString &ids)
{
    return CategoryFilter::idsShare(terminalIds, ids);
}

void HomeController::updateStatus(const QString &kotId, const QString &itemId, const QString &itemStatusWord,
                                  const QString &shopId, const QString &orderId, quint64 hold)
{
    // The cook changed the records on show: the next list must replace them.
    m_lastLive = {};
    const auto code = WireWords::itemCode(WireWords::itemStatus(itemStatusWord));
    if (!code) {
        settle(Operation::ItemUpdate, {}, Outcome::Failed);
        return;
    }
    OutboxRecord record =
        updateRecord(Outbox::itemKind, BackOfficeUrls::updateOrder(kotId, orderId, itemId, *code, shopId), kotId,
                     orderId, itemId, shopId, itemStatusWord);
    record.label = itemName(kotId, itemId);
    outbox()->add(record, hold);
}

void HomeController::updateKotStatus(const QString &kotId, const QString &ticketStageWord, const QString &shopId,
                                     const QString &orderId, quint64 hold)
{
    // The cook changed the records on show: the next list must replace them.
    m_lastLive = {};
    const auto stage = WireWords::stage(ticketStageWord);
    const std::optional<int> code = stage ? std::optional<int>(WireWords::stageCode(*stage)) : std::nullopt;
    if (!code) {
        settle(Operation::TicketUpdate, {}, Outcome::Failed);
        return;
    }
    OutboxRecord record =
        updateRecord(Outbox::ticketKind, BackOfficeUrls::updateOrder(kotId, orderId, QString(), *code, shopId), kotId,
                     orderId, QString(), shopId, ticketStageWord);
    outbox()->add(record, hold);
}

void HomeController::stopTimerForKot(const QString &orderId, const QString &kotId, const QString &shopId, quint64 hold)
{
    // The cook changed the records on show: the next list must replace them.
    m_lastLive = {};
    OutboxRecord record;
    record.kind = Outbox::endTimeKind;
    record.method = QStringLiteral("GET");
    record.url = BackOfficeUrls::updateEndTime(orderId, kotId, shopId, BackOfficeTime::now());
    record.kotId = kotId;
    record.orderId = orderId;
    record.shopId = shopId;
    outbox()->add(record, hold);
}

QString HomeController::itemName(const QString &kotId, const QString &itemId) const
{
    for (const auto &ticket : m_kotList) {
        if (ticket->kotId.value_or(QString()) != kotId || !ticket->sectionData)
            continue;
        for (const SectionData &section : *ticket->sectionData) {
            for (const ItemList &item : section.itemList.value_or(QList<ItemList>())) {
                if (item.itemId.value_or(QString()) == itemId)
                    return item.itemName.value_or(QString());
            }
        }
    }
    return {};
}

void HomeController::orderTickets(TicketList &tickets)
{
    reportUnnumbered(TicketOrder::sort(tickets));
}

void HomeController::reportUnnumbered(const TicketList &unnumbered)
{
    for (const auto &ticket : unnumbered) {
        Console::line(ticket->kotId ? QStringLiteral("ticket id %1 has no ticket number; listed after the numbered "
                                                     "tickets")
                                          .arg(Console::quoted(*ticket->kotId))
                                    : QStringLiteral("a ticket without a ticket id is listed after the numbered "
                                                     "tickets"));
    }
}

bool HomeController::removeFromKotList(const std::shared_ptr<OrderList> &ticket)
{
    if (!m_kotList.removeOne(ticket))
        return false;
    m_lastLive = {};
    emit kotListChanged();
    return true;
}

bool HomeController::putBackOnKotList(const std::shared_ptr<OrderList> &ticket,
                                      const std::shared_ptr<OrderList> &replacing)
{
    if (const qsizetype index = m_kotList.indexOf(replacing); index >= 0) {
        m_kotList[index] = ticket;
    } else {
        const bool listed = std::any_of(m_kotList.cbegin(), m_kotList.cend(), [&ticket](const auto &other) {
            return other->kotId == ticket->kotId && other->orderId == ticket->orderId;
        });
        if (listed)
            return false;
        m_kotList.append(ticket);
        orderTickets(m_kotList);
    }
    m_lastLive = {};
    emit kotListChanged();
    startTimer();
    return true;
}

template <typename Answer>
void HomeController::fetchAnswer(const QString &url,
                                 std::function<Answer(const QByteArray &contentType, const QByteArray &body)> read,
                                 std::function<void(const Answer &answer)> done,
                                 std::function<void(const QString &reason)> failed)
{
    ApiService *api = freshApi();
    api->getRaw(url, [this, api, read = std::move(read), done = std::move(done),
                      failed = std::move(failed)](const ApiResult &result) {
        api->deleteLater();
        if (!result.ok) {
            failed(result.error);
            return;
        }
        // A long answer takes milliseconds to read: the screen goes on meanwhile, and
        // only the finished records come back to this thread.
        auto *reading = new QFutureWatcher<Answer>(this);
        connect(reading, &QFutureWatcherBase::finished, this, [this, reading, done, failed] {
            // Taken out of the watcher, so that what only the answer holds (the tickets
            // no list kept: a board shows one per order) is freed away from this thread:
            // on the reading thread, which made it and whose memory the next answer reuses.
            Answer answer = reading->future().takeResult();
            reading->deleteLater();
            if (answer.ok)
                done(answer);
            else
                failed(answer.error);
            releaseElsewhere(std::move(answer), m_readers);
        });
        reading->setFuture(QtConcurrent::run(&m_readers, read, result.contentType, result.rawBody));
    });
}

void HomeController::fetchTickets(const QString &url, FetchDone done, std::function<void(const QString &)> failed)
{
    fetchAnswer<TicketAnswer>(url, &TicketAnswer::read, std::move(done), std::move(failed));
}

ApiService *HomeController::freshApi()
{
    // One service per request, gone with its answer; a controller that goes away
    // takes its requests with it. The connections are the thread's, shared.
    return new ApiService(NetworkAccess::shared().manager(), this);
}

void HomeController::settle(Operation operation, const QString &statusId, Outcome outcome)
{
    emit operationSettled(operation, statusId, outcome);
}

bool HomeController::advance(const TicketList &tickets)
{
    bool advanced = false;
    for (const auto &ticket : tickets) {
        if (ticket->isTimerStopped)
            continue;
        ++ticket->elapsedSeconds;
        advanced = true;
    }
    return advanced;
}
