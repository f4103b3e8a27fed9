// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/live_feed.h"

#include "controller/kept_lists.h"
#include "controller/live_answer.h"
#include "controller/outbox.h"
#include "controller/ticket_fetcher.h"
#include "controller/ticket_order.h"
#include "live/live_channel.h"
#include "model/ticket_key.h"
#include "network/network_access.h"
#include "network/service_access.h"
#include "settings/login_preferences.h"
#include "settings/shop_context.h"
#include "ticket/ticket_rules.h"
#include "utils/console.h"
#include "utils/release_elsewhere.h"

#include <QDateTime>
#include <algorithm>

namespace {

const QString kErrorPrefix = QStringLiteral("getSocketData error: ");

// A fetch sent less than this long ago makes a catch-up wait (or, where a recent list
// is good enough, makes it unnecessary).
constexpr qint64 kCatchUpSpacingMs = 1000;

// A failed fetch is tried again after 1, 2, 4 … 30 s.
constexpr qint64 kFirstRetryMs = 1000;
constexpr qint64 kLongestRetryMs = 30 * 1000;

// The terminal's category ids; empty (all categories) when none are stored.
// Throws PreferenceError when the preference can't be read.
QString terminalCategories()
{
    return LoginPreferences::readText(LoginPreferences::terminalCatIdsKey);
}

// The live board shows a fetched ticket with a ready item as complete: settled as the
// list is taken in, so that laying a card out never changes its record.
void settleStages(const TicketList &tickets)
{
    for (const std::shared_ptr<OrderList> &ticket : tickets)
        *ticket = TicketRules::settleStage(*ticket);
}

} // namespace

LiveFeed::Demand::Demand(LiveFeed *feed)
    : m_feed(feed)
{
}

LiveFeed::Demand::Demand(Demand &&other) noexcept
    : m_feed(std::exchange(other.m_feed, nullptr))
{
}

LiveFeed::Demand &LiveFeed::Demand::operator=(Demand &&other) noexcept
{
    if (this != &other) {
        release();
        m_feed = std::exchange(other.m_feed, nullptr);
    }
    return *this;
}

LiveFeed::Demand::~Demand()
{
    release();
}

void LiveFeed::Demand::release()
{
    if (LiveFeed *feed = std::exchange(m_feed, nullptr))
        feed->releaseDemand();
}

LiveFeed::LiveFeed(ServiceAccess &services, const ShopContext &shop, Outbox &outbox, Clock &clock, KeptLists *kept,
                   QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_shop(shop)
    , m_outbox(outbox)
    , m_clock(clock)
    , m_kept(kept)
    , m_fetcher(new TicketFetcher(services, this))
    , m_recentDeliveries(clock)
    , m_catchUpTimer(clock)
    , m_retry(clock)
    , m_refresh(clock)
{
    connect(&m_catchUpTimer, &ClockTimer::timeout, this, &LiveFeed::refresh);
    // Both share the pacing of catch-ups: never more than one fetch a second.
    connect(&m_retry, &ClockTimer::timeout, this, &LiveFeed::catchUp);
    connect(&m_refresh, &ClockTimer::timeout, this, &LiveFeed::catchUp);
    connect(&m_outbox, &Outbox::delivered, this,
            [this](const OutboxRecord &record) { m_recentDeliveries.add(record, m_requestsSent); });
    connect(&m_outbox, &Outbox::loaded, this, &LiveFeed::reapplyOverlay);
}

LiveFeed::~LiveFeed()
{
    // The link goes before the status that watches it.
    delete m_channel;
}

LiveFeed::Demand LiveFeed::demand()
{
    ++m_demands;
    scheduleRetry();
    scheduleRefresh();
    // Opened once the current event is over: a board coming on show paints first.
    if (!m_channel && !m_channelScheduled) {
        m_channelScheduled = true;
        QTimer::singleShot(0, this, &LiveFeed::openChannel);
    } else if (m_channel && m_channel->state() != SocketIoClient::State::Connected) {
        // Back on show while the link is down: the events of the time away may be lost,
        // and no link coming up will say so yet.
        QTimer::singleShot(0, this, [this] {
            if (m_demands > 0 && m_channel && m_channel->state() != SocketIoClient::State::Connected)
                refreshIfStale();
        });
    }
    return Demand(this);
}

void LiveFeed::releaseDemand()
{
    --m_demands;
    if (m_demands == 0) {
        m_retry.stop();
        // Closed once the current event is over: a view handing over to another
        // (the statistics page opening or closing) keeps the link.
        QTimer::singleShot(0, this, &LiveFeed::closeChannelIfUndemanded);
    } else {
        scheduleRetry();
    }
    scheduleRefresh();
}

void LiveFeed::openChannel()
{
    m_channelScheduled = false;
    if (m_demands == 0 || m_channel)
        return;
    m_channel =
        new LiveChannel(m_services.addresses().live, m_shop, this, m_channelOptions, m_services.network().trust());
    connect(m_channel, &LiveChannel::newOrder, this, &LiveFeed::refresh);
    // A station marks items one by one, each with its event: paced to a fetch a second.
    connect(m_channel, &LiveChannel::orderUpdated, this, [this] {
        if (m_fetchesOnUpdates)
            catchUp();
    });
    // Orders made while nobody listened, or while the link was down, came with events
    // nobody heard: fetch the list when the link comes up, or, without one, when it is
    // known to be late.
    connect(m_channel, &LiveChannel::connected, this, &LiveFeed::catchUp);
    connect(m_channel, &LiveChannel::notConnectedAfterOpen, this, &LiveFeed::refreshIfStale);
    m_linkStatus.watch(m_channel);
    m_channel->open();
}

void LiveFeed::closeChannelIfUndemanded()
{
    if (m_demands == 0)
        delete m_channel;
}

void LiveFeed::refresh()
{
    // This fetch starts after every moment that asked for a catch-up so far.
    m_catchUpTimer.stop();
    m_lastFetchMs = m_clock.steadyMs();
    scheduleRefresh();
    const quint64 request = ++m_requestsSent;
    QString categories;
    try {
        categories = terminalCategories();
    } catch (const PreferenceError &error) {
        Console::line(kErrorPrefix + QString::fromStdString(error.what()));
        fetchFailed(request);
        emit fetchSettled(Settled::Outcome::Failed);
        return;
    }

    const QString shopId = m_shop.shopId();
    // Kept for whom it was asked for, whoever is signed in when it comes.
    const std::optional<KeptLists::Owner> owner = m_kept ? m_kept->owner() : std::nullopt;
    m_fetcher->fetchAs<LiveAnswer>(
        m_services.urls().liveOrders(shopId),
        [categories](const QByteArray &contentType, const QByteArray &body) {
            return LiveAnswer::read(contentType, body, categories);
        },
        [this, request, categories, shopId, owner](const LiveAnswer &read) {
            // Several "new-order" events in a row overlap; never go back to an older state.
            if (request < m_requestApplied) {
                emit fetchSettled(Settled::Outcome::Stale);
                return;
            }
            m_requestApplied = request;
            m_failures = 0;
            m_retry.stop();
            if (m_kept)
                m_kept->keep(KeptLists::liveBoard, owner, read);
            const TicketList *answer = read.model.tickets();
            m_recentDeliveries.settle(request, answer ? *answer : TicketList());
            show(read, shopId, categories);
            if (m_keptAtMs) {
                m_keptAtMs.reset();
                emit keptListChanged();
            }
            m_linkStatus.fetchSucceeded();
            emit fetchSettled(Settled::Outcome::Applied);
        },
        [this, request](const QString &reason) {
            Console::line(kErrorPrefix + reason);
            fetchFailed(request);
            emit fetchSettled(Settled::Outcome::Failed);
        });
}

void LiveFeed::show(const LiveAnswer &read, const QString &shopId, const QString &categories)
{
    const QHash<QString, TicketWords> words = overlayWords(shopId);
    // The same answer under the same words makes the same list: the board keeps what
    // it shows (a safety refresh of a quiet kitchen changes nothing).
    const Fingerprint fingerprint{read.bodyHash, shopId, categories, words};
    if (m_last == fingerprint)
        return;
    m_last = fingerprint;
    if (words.isEmpty()) {
        // Nothing of the cook's lies over the list: it goes on show as read.
        TicketOrder::report(read.unnumbered);
        take(read.settled, read.looks);
    } else {
        // The words lie over the tickets as sent; their stages settle after.
        TicketList live = read.shown;
        TicketRules::applyWaiting(live, words);
        settleStages(live);
        TicketOrder::sortAndReport(live);
        const QList<QString> touched = words.keys();
        ListLooks looks = read.looks.refreshed(live, QSet<QString>(touched.cbegin(), touched.cend()));
        take(std::move(live), std::move(looks));
    }
    startTicking();
}

void LiveFeed::recallKept()
{
    if (!m_kept || m_keptRecalled || m_requestApplied > 0)
        return;
    m_keptRecalled = true;
    QString categories;
    try {
        categories = terminalCategories();
    } catch (const PreferenceError &) {
        // Said already, by the fetch that failed for it.
        return;
    }
    const QString shopId = m_shop.shopId();
    m_kept->recall(KeptLists::liveBoard, [self = QPointer<LiveFeed>(this), categories,
                                          shopId](const std::optional<KeptList> &list) {
        // A fresh list came meanwhile: it wins.
        if (!self || !list || self->m_requestApplied > 0)
            return;
        const qint64 fetchedAtMs = list->fetchedAtMs;
        self->m_fetcher->readAs<LiveAnswer>(
            list->contentType, list->body,
            [categories](const QByteArray &contentType, const QByteArray &body) {
                return LiveAnswer::read(contentType, body, categories);
            },
            [self, categories, shopId, fetchedAtMs](const LiveAnswer &read) {
                if (self->m_requestApplied > 0 || self->m_shop.shopId() != shopId)
                    return;
                self->show(read, shopId, categories);
                self->m_keptAtMs = fetchedAtMs;
                Console::line(QStringLiteral("Offline: showing the live board as it was at %1 (%2 tickets)")
                                  .arg(QDateTime::fromMSecsSinceEpoch(fetchedAtMs)
                                           .toLocalTime()
                                           .toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                                  .arg(self->m_tickets.size()));
                emit self->keptListChanged();
            },
            [](const QString &reason) {
                Console::line(QStringLiteral("The kept list of the live board is ignored: ") + reason);
            });
    });
}

void LiveFeed::take(TicketList tickets, ListLooks looks)
{
    const LiveChange change = LiveChange::between(m_looks, looks, m_hadList);
    m_hadList = true;
    m_looks = std::move(looks);
    std::swap(m_tickets, tickets);
    // What the list held is freed away from the screen's thread.
    releaseElsewhere(std::move(tickets));
    emit listChanged(m_tickets, change);
}

void LiveFeed::changedInPlace(const QSet<QString> &touched)
{
    // The cook changed the list: the next answer must replace it, even the same one.
    m_last = {};
    ListLooks looks = m_looks.refreshed(m_tickets, touched);
    const LiveChange change = LiveChange::between(m_looks, looks, m_hadList);
    m_hadList = true;
    m_looks = std::move(looks);
    emit listChanged(m_tickets, change);
}

void LiveFeed::fetchFailed(quint64 request)
{
    // Only the newest fetch says whether the list is current: an older one that fails
    // after a newer went out (or came in) changes nothing on show.
    if (request != m_requestsSent)
        return;
    m_linkStatus.fetchFailed();
    ++m_failures;
    scheduleRetry();
    recallKept();
}

void LiveFeed::scheduleRetry()
{
    // The order that asked for the failed fetch is not on the board yet: ask again,
    // less often the longer the back office fails, until it answers; but only while a
    // view on show wants the list (one that comes on show fetches anyway).
    if (m_failures == 0 || m_demands == 0 || m_retry.isActive())
        return;
    const int doublings = qMin(m_failures - 1, 5);
    m_retry.start(qMin(kFirstRetryMs << doublings, kLongestRetryMs));
}

void LiveFeed::setRefreshSeconds(int seconds)
{
    m_refreshSeconds = qMax(0, seconds);
    scheduleRefresh();
}

void LiveFeed::scheduleRefresh()
{
    if (m_demands == 0 || m_refreshSeconds == 0) {
        m_refresh.stop();
        return;
    }
    // Counted from the last fetch: a list is never older than this while shown.
    m_refresh.start(qint64(m_refreshSeconds) * 1000);
}

void LiveFeed::catchUp()
{
    if (!fetchSentLately()) {
        refresh();
        return;
    }
    // The last fetch may have been answered before the moment that asks now; one more
    // fetch follows once its second is over, for however many moments ask meanwhile.
    if (!m_catchUpTimer.isActive())
        m_catchUpTimer.startAt(*m_lastFetchMs + kCatchUpSpacingMs);
}

void LiveFeed::refreshIfStale()
{
    if (!fetchSentLately())
        refresh();
}

bool LiveFeed::fetchSentLately() const
{
    return m_lastFetchMs && m_clock.steadyMs() - *m_lastFetchMs < kCatchUpSpacingMs;
}

QHash<QString, TicketWords> LiveFeed::overlayWords(const QString &shopId) const
{
    QHash<QString, TicketWords> words = m_recentDeliveries.words(shopId);
    const QHash<QString, TicketWords> waiting = m_outbox.waitingWords(shopId);
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it)
        words[it.key()].takeOver(it.value());
    return words;
}

void LiveFeed::reapplyOverlay()
{
    const QHash<QString, TicketWords> words = overlayWords(m_shop.shopId());
    if (words.isEmpty() || m_tickets.isEmpty())
        return;
    // The list on show may have come before the outbox knew its file: what the file
    // holds counts for it as well. Laid over the records on show, so that whoever holds
    // one sees it.
    TicketRules::applyWaiting(m_tickets, words);
    settleStages(m_tickets);
    const QList<QString> touched = words.keys();
    changedInPlace(QSet<QString>(touched.cbegin(), touched.cend()));
}

void LiveFeed::startTicking()
{
    if (!m_tick) {
        m_tick = new QTimer(this);
        m_tick->setInterval(std::chrono::seconds(1));
        connect(m_tick, &QTimer::timeout, this, [this] {
            bool advanced = false;
            for (const auto &ticket : std::as_const(m_tickets)) {
                if (ticket->isTimerStopped)
                    continue;
                ++ticket->elapsedSeconds;
                advanced = true;
            }
            // A tick in which no ticket advanced is silent.
            if (advanced)
                emit timersAdvanced();
        });
    }
    if (!m_tick->isActive())
        m_tick->start();
}

bool LiveFeed::replaceTicket(const std::shared_ptr<OrderList> &listed, OrderList after)
{
    if (!listed || !m_tickets.contains(listed))
        return false;
    *listed = std::move(after);
    changedInPlace({TicketKey::of(*listed)});
    return true;
}

bool LiveFeed::remove(const std::shared_ptr<OrderList> &ticket)
{
    if (!ticket || !m_tickets.removeOne(ticket))
        return false;
    changedInPlace({});
    return true;
}

bool LiveFeed::putBack(const std::shared_ptr<OrderList> &ticket, const std::shared_ptr<OrderList> &replacing)
{
    if (const qsizetype index = m_tickets.indexOf(replacing); index >= 0) {
        m_tickets[index] = ticket;
    } else {
        const bool listed = std::any_of(m_tickets.cbegin(), m_tickets.cend(), [&ticket](const auto &other) {
            return other->kotId == ticket->kotId && other->orderId == ticket->orderId;
        });
        if (listed)
            return false;
        m_tickets.append(ticket);
        TicketOrder::sortAndReport(m_tickets);
    }
    changedInPlace({TicketKey::of(*ticket)});
    startTicking();
    return true;
}
