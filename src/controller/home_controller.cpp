// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/home_controller.h"

#include "board/category_filter.h"
#include "controller/count_answer.h"
#include "controller/ticket_answer.h"
#include "controller/ticket_fetcher.h"
#include "controller/ticket_filter.h"
#include "controller/ticket_order.h"
#include "network/service_access.h"
#include "settings/login_preferences.h"
#include "settings/shop_context.h"
#include "utils/free_memory.h"
#include "utils/release_elsewhere.h"

#include <QThreadPool>

namespace {

// A board list this long leaves megabytes of free memory spread among what stays when
// it goes, which the heaps keep unless asked; a shorter one is not worth the walk.
constexpr qsizetype kLongList = 500;
constexpr int kGiveBackAfterMs = 2000;

// Puts `value` in `member`; what `member` held is freed away from the screen's thread.
template <typename T>
void replace(T &member, T value)
{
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
        ++ticket->elapsedSeconds;
        advanced = true;
    }
    return advanced;
}

} // namespace

HomeController::HomeController(ServiceAccess &services, const ShopContext &shop, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_shop(shop)
    , m_fetcher(new TicketFetcher(services, this))
    , m_giveBackTimer(new QTimer(this))
{
    m_giveBackTimer->setSingleShot(true);
    m_giveBackTimer->setInterval(kGiveBackAfterMs);
    connect(m_giveBackTimer, &QTimer::timeout, this,
            [] { QThreadPool::globalInstance()->start([] { FreeMemory::giveBack(); }); });
}

HomeController::~HomeController() = default;

void HomeController::getData(const QString &statusId)
{
    m_boardStatusId = statusId;
    const quint64 request = ++m_boardRequestsSent;
    // A day's served board is thousands of records: a cook's look at it should not
    // keep the program that much larger for the rest of the day.
    if (m_currentKotModel.ticketCount() >= kLongList)
        m_giveBackTimer->start();
    replace(m_currentKotModel, KotModel());
    emit currentKotModelChanged();

    const QString url = m_services.urls().ordersForStatus(m_shop.shopId(), statusId);
    getTabBarLength(statusId);
    m_fetcher->fetch(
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
                TicketOrder::sortAndReport(*tickets);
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
        categories = LoginPreferences::readText(LoginPreferences::terminalCatIdsKey);
    } catch (const PreferenceError &) {
        settle(Operation::CountFetch, statusId, Outcome::Failed);
        return;
    }
    if (statusId == QLatin1String("1")) {
        fetchPending(categories);
        return;
    }

    using Keep = CountAnswer::Keep;
    const Keep keep = statusId == QLatin1String("3")   ? Keep::Finished
                      : statusId == QLatin1String("4") ? Keep::CountWithoutCancelled
                                                       : Keep::Count;
    m_fetcher->fetchAs<CountAnswer>(
        m_services.urls().ordersForStatus(m_shop.shopId(), statusId),
        [keep](const QByteArray &contentType, const QByteArray &body) {
            return CountAnswer::read(contentType, body, keep);
        },
        [this, statusId](const CountAnswer &answer) {
            if (statusId == QLatin1String("3")) {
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
            settle(Operation::CountFetch, statusId, Outcome::Applied);
        },
        [this, statusId](const QString &) { settle(Operation::CountFetch, statusId, Outcome::Failed); });
}

void HomeController::fetchPending(const QString &categories)
{
    const QString statusId = QStringLiteral("1");
    m_fetcher->fetch(
        m_services.urls().ordersForStatus(m_shop.shopId(), statusId),
        [this, statusId, categories](const TicketAnswer &read) {
            replace(m_pendingKotModel, read.model);
            TicketList pending;
            if (const TicketList *tickets = m_pendingKotModel.tickets(); tickets && !tickets->isEmpty())
                pending = TicketFilter::forBoard(*tickets, categories);
            replace(m_pendingKotList, pending);
            TicketOrder::sortAndReport(m_pendingKotList);
            emit pendingKotModelChanged();
            emit pendingKotListChanged();
            startPendingTimer();
            settle(Operation::CountFetch, statusId, Outcome::Applied);
        },
        [this, statusId](const QString &) { settle(Operation::CountFetch, statusId, Outcome::Failed); });
}

void HomeController::startPendingTimer()
{
    if (!m_pendingKotTimer) {
        m_pendingKotTimer = new QTimer(this);
        m_pendingKotTimer->setInterval(std::chrono::seconds(1));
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

void HomeController::settle(Operation operation, const QString &statusId, Outcome outcome)
{
    emit operationSettled(operation, statusId, outcome);
}
