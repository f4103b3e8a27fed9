// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/home_controller.h"

#include "controller/status_codes.h"
#include "controller/ticket_filter.h"
#include "controller/ticket_order.h"
#include "model/json_type_error.h"
#include "network/api_service.h"
#include "network/back_office_urls.h"
#include "settings/current_shop_id.h"
#include "settings/login_preferences.h"
#include "utils/console.h"

#include <QJsonObject>
#include <QTimer>

namespace {

const QString kLiveErrorPrefix = QStringLiteral("getSocketData error: ");

// The terminal's category ids; empty (all categories) when none are stored.
// Throws PreferenceError when the preference can't be read.
QString terminalCategories()
{
    return LoginPreferences::readText(LoginPreferences::terminalCatIdsKey);
}

QTimer *makeTickTimer(QObject *owner)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(std::chrono::seconds(1));
    return timer;
}

} // namespace

HomeController::HomeController(QObject *parent)
    : QObject(parent)
{
}

HomeController::~HomeController() = default;

void HomeController::getData(const QString &statusId, const QString &shopId)
{
    m_boardStatusId = statusId;
    m_currentKotModel = KotModel();
    emit currentKotModelChanged();

    const QString url = BackOfficeUrls::ordersForStatus(shopId, statusId);
    getTabBarLength(statusId);
    fetchTickets(
        url,
        [this, statusId](const KotModel &answer) {
            // A tab tapped before this answer arrived owns the board now.
            if (statusId != m_boardStatusId) {
                settle(Operation::BoardFetch, statusId, Outcome::Stale);
                return;
            }
            m_currentKotModel = answer;
            bool ordered = true;
            if (TicketList *tickets = m_currentKotModel.tickets()) {
                ordered = TicketOrder::sort(*tickets);
                if (ordered && statusId == QLatin1String("4"))
                    *tickets = TicketFilter::withoutCancelled(*tickets);
            }
            emit currentKotModelChanged();
            settle(Operation::BoardFetch, statusId, ordered ? Outcome::Applied : Outcome::Failed);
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
        [this, statusId, categories](const KotModel &answer) {
            Outcome outcome = Outcome::Applied;
            if (statusId == QLatin1String("3")) {
                m_servedKotModel = answer;
                emit servedKotModelChanged();
            } else if (statusId == QLatin1String("1")) {
                m_pendingKotModel = answer;
                m_pendingKotList.clear();
                if (const TicketList *tickets = m_pendingKotModel.tickets(); tickets && !tickets->isEmpty())
                    m_pendingKotList = TicketFilter::forBoard(*tickets, categories);
                const bool ordered = TicketOrder::sort(m_pendingKotList);
                emit pendingKotModelChanged();
                emit pendingKotListChanged();
                if (ordered)
                    startPendingTimer();
                else
                    outcome = Outcome::Failed;
            } else if (statusId == QLatin1String("5")) {
                m_cancelKotModel = answer;
                emit cancelKotModelChanged();
            } else if (statusId == QLatin1String("4")) {
                m_cancelItemsModel = answer;
                // An absent list becomes an empty one, so the count reads 0.
                if (m_cancelItemsModel.data) {
                    m_cancelItemsModel.data->orderList =
                        TicketFilter::withoutCancelled(m_cancelItemsModel.data->orderList.value_or(TicketList()));
                }
                emit cancelItemsModelChanged();
            }
            settle(Operation::CountFetch, statusId, outcome);
        },
        [this, statusId](const QString &) { settle(Operation::CountFetch, statusId, Outcome::Failed); });
}

void HomeController::getSocketData()
{
    const quint64 request = ++m_liveRequestsSent;
    QString categories;
    try {
        categories = terminalCategories();
    } catch (const PreferenceError &error) {
        Console::line(kLiveErrorPrefix + QString::fromStdString(error.what()));
        settle(Operation::LiveFetch, {}, Outcome::Failed);
        return;
    }

    fetchTickets(
        BackOfficeUrls::liveOrders(currentShopId()),
        [this, request, categories](const KotModel &answer) {
            // Several "new-order" events in a row overlap; never go back to an older state.
            if (request < m_liveRequestApplied) {
                settle(Operation::LiveFetch, {}, Outcome::Stale);
                return;
            }
            m_liveRequestApplied = request;
            m_kotList.clear();
            if (const TicketList *tickets = answer.tickets(); tickets && !tickets->isEmpty())
                m_kotList = TicketFilter::forBoard(*tickets, categories);
            QString error;
            if (!TicketOrder::sort(m_kotList, &error)) {
                Console::line(kLiveErrorPrefix + error);
                settle(Operation::LiveFetch, {}, Outcome::Failed);
                return;
            }
            emit kotListChanged();
            startTimer();
            settle(Operation::LiveFetch, {}, Outcome::Applied);
        },
        [this](const QString &reason) {
            Console::line(kLiveErrorPrefix + reason);
            settle(Operation::LiveFetch, {}, Outcome::Failed);
        });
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
    return TicketFilter::categoriesMatch(terminalIds, ids);
}

void HomeController::updateStatus(const QString &kotId, const QString &itemId, const QString &itemStatusWord,
                                  const QString &shopId, const QString &orderId)
{
    const auto code = StatusCodes::getStatusValue(itemStatusWord);
    if (!code) {
        settle(Operation::ItemUpdate, {}, Outcome::Failed);
        return;
    }
    postUpdate(Operation::ItemUpdate, BackOfficeUrls::updateOrder(kotId, orderId, itemId, *code, shopId), orderId,
               shopId);
}

void HomeController::updateKotStatus(const QString &kotId, const QString &ticketStageWord, const QString &shopId,
                                     const QString &orderId)
{
    const auto code = StatusCodes::getKotStatusValue(ticketStageWord);
    if (!code) {
        settle(Operation::TicketUpdate, {}, Outcome::Failed);
        return;
    }
    postUpdate(Operation::TicketUpdate, BackOfficeUrls::updateOrder(kotId, orderId, QString(), *code, shopId),
               orderId, shopId);
}

void HomeController::stopTimerForKot(const QString &orderId, const QString &kotId, const QString &shopId)
{
    ApiService *api = freshApi();
    api->stopTimer(orderId, kotId, shopId, [this, api](const ApiResult &result) {
        api->deleteLater();
        settle(Operation::EndTime, {}, result.ok ? Outcome::Applied : Outcome::Failed);
    });
}

bool HomeController::removeFromKotList(const std::shared_ptr<OrderList> &ticket)
{
    if (!m_kotList.removeOne(ticket))
        return false;
    emit kotListChanged();
    return true;
}

void HomeController::fetchTickets(const QString &url, FetchDone done, std::function<void(const QString &)> failed)
{
    ApiService *api = freshApi();
    api->getData(url, [api, done = std::move(done), failed = std::move(failed)](const ApiResult &result) {
        api->deleteLater();
        if (!result.ok) {
            failed(result.error);
            return;
        }
        if (!result.body.isObject()) {
            failed(QStringLiteral("the answer is not a JSON object"));
            return;
        }
        KotModel answer;
        try {
            answer = KotModel::fromJson(result.body.toObject());
        } catch (const JsonTypeError &error) {
            failed(error.text());
            return;
        }
        done(answer);
    });
}

ApiService *HomeController::freshApi()
{
    // One service per request, gone with its answer; a controller that goes away
    // takes its requests with it.
    return new ApiService(this);
}

void HomeController::postUpdate(Operation operation, const QString &url, const QString &orderId,
                                const QString &shopId)
{
    ApiService *api = freshApi();
    api->postData(QJsonObject(), url, [this, api, operation, orderId, shopId](const ApiResult &result) {
        api->deleteLater();
        if (!result.ok) {
            settle(operation, {}, Outcome::Failed);
            return;
        }
        // Announced only once the back office has stored the change.
        ApiService *notifier = freshApi();
        notifier->nodeJsSocketApi(orderId, shopId, [notifier] { notifier->deleteLater(); });
        settle(operation, {}, Outcome::Applied);
    });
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
