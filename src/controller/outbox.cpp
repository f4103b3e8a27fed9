// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/outbox.h"

#include "controller/retry_backoff.h"
#include "network/api_service.h"
#include "network/back_office_urls.h"
#include "offline_store/outbox_store.h"
#include "utils/console.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <limits>

namespace {

// After a failure, a success elsewhere brings the retry forward, but not to sooner
// than this: a change the back office keeps failing must not be sent with every
// success of the others.
constexpr qint64 kShortestRetryMs = 1000;

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

QString ticketName(const OutboxRecord &record)
{
    return record.kotId.isEmpty() ? QStringLiteral("A ticket without an id") : record.kotId;
}

} // namespace

Outbox::Timing Outbox::Timing::system()
{
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    return Timing{[] { return QDateTime::currentMSecsSinceEpoch(); }, [steady] { return steady->elapsed(); },
                  [] { return QRandomGenerator::global()->bounded(2.0) - 1.0; }};
}

Outbox::Outbox(std::unique_ptr<OutboxStore> store, QObject *parent)
    : Outbox(std::move(store), Timing::system(), parent)
{
}

Outbox::Outbox(std::unique_ptr<OutboxStore> store, Timing timing, QObject *parent)
    : QObject(parent)
    , m_store(store.release())
    , m_timing(std::move(timing))
{
    m_wake.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, &Outbox::sendDue);
    connect(SuccessFeed::instance(), &SuccessFeed::succeeded, this, &Outbox::serviceReached);
    if (!m_store) {
        m_loaded = true;
        return;
    }
    m_store->setParent(this);
    m_store->open([this](const OutboxStore::Contents &contents) { takeContents(contents); });
}

Outbox::~Outbox() = default;

void Outbox::takeContents(const OutboxStore::Contents &contents)
{
    if (!contents.error.isEmpty()) {
        Console::line(QStringLiteral("%1. Changes are sent from memory and are lost if the program stops before "
                                     "they arrive.")
                          .arg(contents.error));
        m_store->deleteLater();
        m_store = nullptr;
    }
    // Changes made while the file loaded are younger than every change in it: they go
    // behind them in their ticket's line, and only now get their keys.
    const std::map<quint64, Change> early = std::exchange(m_changes, {});
    m_lanes.clear();
    qsizetype kept = contents.keptUnread;
    for (const auto &[key, stored] : contents.records) {
        if (!isSendable(stored)) {
            ++kept;
            continue;
        }
        // A hold kept a finish open for taking back; after a restart nobody can take
        // it back any more, and the cook did finish the ticket: it goes now.
        OutboxRecord record = stored;
        record.holdUntilMs = 0;
        Change &change = m_changes.at(insert(record));
        change.key = key;
        change.mayBeSent = true;
    }
    if (kept > 0) {
        Console::line(QStringLiteral("The outbox %1 holds %2 records that this program can't send; they stay in "
                                     "the file as they are")
                          .arg(m_store ? m_store->paths().data : QString())
                          .arg(kept));
    }
    for (const auto &entry : early)
        store(insert(entry.second.record));
    m_loaded = true;
    Q_EMIT loaded();
    Q_EMIT changed();
    scheduleSending();
}

void Outbox::add(OutboxRecord record)
{
    record.madeAtMs = m_timing.wallMs();
    record.attempts = 0;
    record.lastError.clear();
    const quint64 id = insert(record);
    if (m_loaded)
        store(id);
    Q_EMIT changed();
}

quint64 Outbox::insert(const OutboxRecord &record)
{
    const quint64 id = m_nextId++;
    Change change;
    change.record = record;
    change.lane = laneOf(record);
    m_lanes[change.lane].push_back(id);
    m_changes.emplace(id, std::move(change));
    return id;
}

void Outbox::store(quint64 id)
{
    Change &change = m_changes.at(id);
    if (!m_store) {
        change.mayBeSent = true;
        scheduleSending();
        return;
    }
    change.key = m_store->nextKey();
    m_store->put(*change.key, change.record, [this, id](const QString &error) { written(id, error); });
}

void Outbox::written(quint64 id, const QString &error)
{
    const auto found = m_changes.find(id);
    if (found == m_changes.end() || found->second.mayBeSent)
        return;
    if (!error.isEmpty()) {
        Console::line(QStringLiteral("%1: %2 could not be kept on disk (%3); it is sent all the same, but is lost "
                                     "if the program stops before it arrives")
                          .arg(ticketName(found->second.record), describe(found->second.record), error));
    }
    found->second.mayBeSent = true;
    scheduleSending();
}

void Outbox::persist(const Change &change)
{
    if (m_store && change.key)
        m_store->put(*change.key, change.record);
}

void Outbox::leave(quint64 id)
{
    const auto found = m_changes.find(id);
    const Change &change = found->second;
    const auto lane = m_lanes.find(change.lane);
    lane->erase(std::find(lane->begin(), lane->end(), id));
    if (lane->empty())
        m_lanes.erase(lane);
    if (m_store && change.key)
        m_store->remove(*change.key);
    m_changes.erase(found);
}

QList<Outbox::Entry> Outbox::entries() const
{
    QList<Entry> list;
    list.reserve(size());
    const qint64 steady = m_timing.steadyMs();
    for (const auto &[id, change] : m_changes)
        list.append(Entry{change.record, change.inFlight, qMax<qint64>(0, change.dueSteadyMs - steady)});
    return list;
}

QString Outbox::describe(const OutboxRecord &record)
{
    if (record.kind == itemKind) {
        const QString item = record.label.isEmpty() ? QStringLiteral("item %1").arg(record.itemId) : record.label;
        return QStringLiteral("%1 → %2").arg(item, record.word);
    }
    if (record.kind == ticketKind)
        return QStringLiteral("ticket → %1").arg(record.word);
    if (record.kind == endTimeKind)
        return QStringLiteral("end time");
    if (record.kind == notificationKind)
        return QStringLiteral("order notification");
    return QStringLiteral("a change of kind %1").arg(Console::quoted(record.kind));
}

QString Outbox::refusalText(const OutboxRecord &record, int status)
{
    return QStringLiteral("%1: the back office refused the change (%2)").arg(ticketName(record)).arg(status);
}

void Outbox::setSending(bool sending)
{
    m_sending = sending;
    if (sending)
        scheduleSending();
    else
        m_wake.stop();
}

void Outbox::sendNow()
{
    for (auto &[id, change] : m_changes)
        change.dueSteadyMs = 0;
    scheduleSending();
}

template <typename Match>
QList<quint64> Outbox::changesOfTicket(const QString &shopId, const QString &kotId, Match match) const
{
    QList<quint64> ids;
    for (const auto &[id, change] : m_changes) {
        if (change.record.shopId == shopId && change.record.kotId == kotId && match(change))
            ids.append(id);
    }
    return ids;
}

void Outbox::releaseHeld(const QString &shopId, const QString &kotId)
{
    const QList<quint64> held =
        changesOfTicket(shopId, kotId, [](const Change &change) { return change.record.holdUntilMs != 0; });
    for (const quint64 id : held) {
        Change &change = m_changes.at(id);
        change.record.holdUntilMs = 0;
        persist(change);
    }
    if (!held.isEmpty()) {
        Q_EMIT changed();
        scheduleSending();
    }
}

void Outbox::dropHeld(const QString &shopId, const QString &kotId)
{
    // Only what never went out can be taken back.
    const QList<quint64> held = changesOfTicket(shopId, kotId, [](const Change &change) {
        return change.record.holdUntilMs != 0 && !change.inFlight && change.record.attempts == 0;
    });
    for (const quint64 id : held)
        leave(id);
    if (!held.isEmpty())
        Q_EMIT changed();
}

QHash<QString, TicketWords> Outbox::waitingWords(const QString &shopId) const
{
    QHash<QString, TicketWords> words;
    // Oldest first, so that the newest word of each kind wins.
    for (const auto &[id, change] : m_changes) {
        const OutboxRecord &record = change.record;
        if (record.shopId != shopId)
            continue;
        if (record.kind == itemKind)
            words[record.kotId].items.insert(record.itemId, record.word);
        else if (record.kind == ticketKind)
            words[record.kotId].stage = record.word;
        else if (record.kind == endTimeKind)
            words[record.kotId].ended = true;
    }
    return words;
}

void Outbox::scheduleSending()
{
    // Many changes can settle in one turn (a batch written, a burst of answers); one
    // look over the lines afterwards serves them all.
    if (m_sendingScheduled)
        return;
    m_sendingScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_sendingScheduled = false;
            sendDue();
        },
        Qt::QueuedConnection);
}

void Outbox::sendDue()
{
    m_wake.stop();
    if (!m_sending || !m_loaded)
        return;
    const qint64 wall = m_timing.wallMs();
    const qint64 steady = m_timing.steadyMs();
    std::optional<qint64> wakeIn;
    QList<quint64> ready;
    for (const std::deque<quint64> &lane : std::as_const(m_lanes)) {
        const Change &head = m_changes.at(lane.front());
        if (head.inFlight || !head.mayBeSent)
            continue;
        const qint64 wait = qMax(head.record.holdUntilMs - wall, head.dueSteadyMs - steady);
        if (wait > 0) {
            wakeIn = qMin(wakeIn.value_or(wait), wait);
            continue;
        }
        ready.append(lane.front());
    }
    // Oldest first, within what each service may have out at once.
    std::sort(ready.begin(), ready.end());
    for (const quint64 id : std::as_const(ready)) {
        if (m_inFlight.value(serviceOf(m_changes.at(id).record)) < maxInFlight)
            send(id);
    }
    if (wakeIn)
        m_wake.start(int(qMin<qint64>(*wakeIn, std::numeric_limits<int>::max())));
}

void Outbox::send(quint64 id)
{
    Change &change = m_changes.at(id);
    change.inFlight = true;
    const SuccessFeed::Service service = serviceOf(change.record);
    ++m_inFlight[service];
    auto *api = new ApiService(this);
    api->sendChange(service, change.record.method, change.record.url, change.record.body.toUtf8(),
                    [this, api, id](const ApiResult &result) {
                        api->deleteLater();
                        finished(id, result);
                    });
}

void Outbox::finished(quint64 id, const ApiResult &result)
{
    Change &change = m_changes.at(id);
    change.inFlight = false;
    --m_inFlight[serviceOf(change.record)];
    const OutboxRecord record = change.record;
    const bool notification = record.kind == notificationKind;

    if (isSuccess(result.status)) {
        // The order is announced once per stored update; an end time announces nothing.
        if (record.kind == itemKind || record.kind == ticketKind) {
            // Written before the update's deletion, in the same append: a crash in
            // between resends the update rather than losing the notification.
            OutboxRecord next;
            next.kind = notificationKind;
            next.method = QStringLiteral("POST");
            next.url = BackOfficeUrls::orderNotification();
            next.body = QString::fromUtf8(ApiService::notificationBody(record.orderId, record.shopId));
            next.kotId = record.kotId;
            next.orderId = record.orderId;
            next.shopId = record.shopId;
            add(next);
        }
        leave(id);
        Q_EMIT delivered(record);
    } else if (RetryBackoff::isWorthRetrying(result.status)) {
        const qint64 steady = m_timing.steadyMs();
        ++change.record.attempts;
        change.record.lastError = result.error;
        change.lastFailureSteadyMs = steady;
        change.dueSteadyMs = steady + RetryBackoff::delay(change.record.attempts, m_timing.jitter()).count();
        persist(change);
        if (change.record.attempts == 1) {
            Console::line(notification ? QStringLiteral("erroe : ") + result.error
                                       : QStringLiteral("%1: %2 waits for the back office (%3); it is sent again "
                                                        "until it arrives")
                                             .arg(ticketName(record), describe(record), result.error));
        }
    } else {
        leave(id);
        if (notification) {
            Console::line(QStringLiteral("erroe : ") + result.error);
        } else {
            Console::line(QStringLiteral("%1, which is dropped: %2, %3 %4")
                              .arg(refusalText(record, result.status), describe(record), record.method, record.url));
            Q_EMIT refused(record, result.status);
        }
    }
    Q_EMIT changed();
    scheduleSending();
}

void Outbox::serviceReached(SuccessFeed::Service service)
{
    bool sooner = false;
    for (auto &[id, change] : m_changes) {
        if (change.inFlight || change.record.attempts == 0 || serviceOf(change.record) != service)
            continue;
        const qint64 due = change.lastFailureSteadyMs + kShortestRetryMs;
        if (due < change.dueSteadyMs) {
            change.dueSteadyMs = due;
            sooner = true;
        }
    }
    if (sooner)
        scheduleSending();
}

bool Outbox::isSendable(const OutboxRecord &record)
{
    const bool knownKind = record.kind == itemKind || record.kind == ticketKind || record.kind == endTimeKind
                           || record.kind == notificationKind;
    const bool knownMethod = record.method == QLatin1String("GET") || record.method == QLatin1String("POST");
    return knownKind && knownMethod && !record.url.isEmpty();
}

SuccessFeed::Service Outbox::serviceOf(const OutboxRecord &record)
{
    return record.kind == notificationKind ? SuccessFeed::Service::Notification : SuccessFeed::Service::BackOffice;
}

QString Outbox::laneOf(const OutboxRecord &record)
{
    const QChar separator(0x1f);
    return (record.kind == notificationKind ? QStringLiteral("notify") : QStringLiteral("office")) + separator
           + record.shopId + separator + record.kotId;
}
