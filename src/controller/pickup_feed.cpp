// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/pickup_feed.h"

#include "controller/ticket_fetcher.h"
#include "live/live_channel.h"
#include "network/service_access.h"
#include "settings/shop_context.h"
#include "utils/console.h"

namespace {

// Keeps the shop's tickets current by fetching the whole list again: live signals, the refresh
// timer and the retry timer carry no data here, they only ask for a fetch through fetchSoon(),
// which spaces them. Requests are numbered by m_sent, and m_applied marks the newest one taken, so
// overlapping answers can't roll the list back. listChanged() goes out only when the body's hash
// differs or no list is held yet.
constexpr qint64 kSpacingMs = 1000;
constexpr qint64 kFirstRetryMs = 1000;
constexpr qint64 kLongestRetryMs = 30 * 1000;

} // namespace

PickupFeed::PickupFeed(ServiceAccess &services, const ShopContext &shop, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_shop(shop)
    , m_clock(clock)
    , m_fetcher(new TicketFetcher(services, this))
    , m_paced(clock)
    , m_retry(clock)
    , m_refresh(clock)
{
    connect(&m_paced, &ClockTimer::timeout, this, &PickupFeed::fetch);
    connect(&m_retry, &ClockTimer::timeout, this, &PickupFeed::fetchSoon);
    connect(&m_refresh, &ClockTimer::timeout, this, &PickupFeed::fetchSoon);
}

PickupFeed::~PickupFeed()
{
    // The link goes before the status that watches it.
    delete m_channel;
}

void PickupFeed::start()
{
    if (!m_channel) {
        m_channel =
            new LiveChannel(m_services.addresses().live, m_shop, this, m_channelOptions, m_services.network().trust());
        connect(m_channel, &LiveChannel::newOrder, this, &PickupFeed::fetchSoon);
        connect(m_channel, &LiveChannel::orderUpdated, this, &PickupFeed::fetchSoon);
        connect(m_channel, &LiveChannel::connected, this, &PickupFeed::fetchSoon);
        // Watched and connected before open(), so nothing the link signals while opening is
        // missed.
        m_linkStatus.watch(m_channel);
        m_channel->open();
    }
    fetchSoon();
}

// Raising both counters voids what is out: with request 3 on its way both become 4, so its answer
// is dropped and its failure starts no retry, while the next fetch is 5 and counts.
void PickupFeed::stop()
{
    delete m_channel;
    m_paced.stop();
    m_retry.stop();
    m_refresh.stop();
    m_failures = 0;
    // An answer still on its way is for before: dropped when it comes.
    m_applied = ++m_sent;
    m_hadList = false;
    m_tickets.clear();
}

void PickupFeed::setRefreshSeconds(int seconds)
{
    m_refreshSeconds = qMax(0, seconds);
    // Counted from the last fetch, not from now; before the first one nothing is started, as
    // fetch() sets this timer itself.
    if (m_refreshSeconds == 0)
        m_refresh.stop();
    else if (m_lastFetchMs)
        m_refresh.startAt(*m_lastFetchMs + qint64(m_refreshSeconds) * 1000);
}

// A burst becomes one fetch: after a fetch at 5000, a signal at 5300 sets the timer to 6000, and
// those arriving until then return at once.
void PickupFeed::fetchSoon()
{
    if (m_paced.isActive())
        return;
    if (m_lastFetchMs && m_clock.steadyMs() - *m_lastFetchMs < kSpacingMs)
        m_paced.startAt(*m_lastFetchMs + kSpacingMs);
    else
        fetch();
}

void PickupFeed::fetch()
{
    // This fetch serves a pending paced one and a pending retry too; left running, they would only
    // repeat it.
    m_paced.stop();
    m_retry.stop();
    m_lastFetchMs = m_clock.steadyMs();
    if (m_refreshSeconds > 0)
        m_refresh.start(qint64(m_refreshSeconds) * 1000);
    const quint64 request = ++m_sent;
    m_fetcher->fetch(
        m_services.urls().liveOrders(m_shop.shopId()),
        [this, request](const TicketAnswer &answer) {
            // Answers to overlapping fetches: never go back to an older list.
            if (request < m_applied) {
                emit fetchSettled(true);
                return;
            }
            m_applied = request;
            m_failures = 0;
            m_linkStatus.fetchSucceeded();
            if (!m_hadList || answer.bodyHash != m_lastBodyHash) {
                m_hadList = true;
                m_lastBodyHash = answer.bodyHash;
                const TicketList *tickets = answer.model.tickets();
                m_tickets = tickets ? *tickets : TicketList();
                emit listChanged(m_tickets);
            }
            emit fetchSettled(true);
        },
        [this, request](const QString &reason) {
            Console::line(QStringLiteral("pick-up screen: the order list did not load: ") + reason);
            // An older request's failure says nothing about the newest, which brings its own
            // answer or retry.
            if (request == m_sent)
                failed();
            emit fetchSettled(false);
        });
}

void PickupFeed::failed()
{
    m_linkStatus.fetchFailed();
    ++m_failures;
    // Waits 1, 2, 4, 8, 16, then 30 s (32 cut to the longest); the limit of 5 keeps the shift
    // small however long the failures last.
    const int doublings = qMin(m_failures - 1, 5);
    m_retry.start(qMin(kFirstRetryMs << doublings, kLongestRetryMs));
}
