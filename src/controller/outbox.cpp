// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/outbox.h"

#include "controller/retry_backoff.h"
#include "model/ticket_key.h"
#include "network/api_service.h"
#include "network/service_access.h"
#include "offline_store/outbox_store.h"
#include "status/wire_words.h"
#include "utils/clock.h"
#include "utils/console.h"

#include <QRandomGenerator>
#include <algorithm>
#include <limits>

namespace {

// After a failure, a success elsewhere brings the retry forward, but not to sooner
// than this: a change the back office keeps failing must not be sent with every
// success of the others.
constexpr qint64 kShortestRetryMs = 1000;
// The first wait before the disk is tried again; scheduleSaveRetry doubles it from there.
constexpr qint64 kFirstSaveRetryMs = 1000;

// Any 2xx status counts as delivered, 204 as much as 200.
bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// The ticket and the change as a console line names them: what came from the back
// office is quoted, so that a name can't forge or end a line.
QString ticketInLine(const OutboxRecord &record)
{
    return record.kotId.isEmpty() ? QStringLiteral("A ticket without an id") : Console::quoted(record.kotId);
}

// Console wording, kept in English; describe() words the same change for the screen, translated.
QString changeInLine(const OutboxRecord &record)
{
    if (record.kind == Outbox::itemKind) {
        const QString item = record.label.isEmpty() ? QStringLiteral("item %1").arg(Console::quoted(record.itemId))
                                                    : Console::quoted(record.label);
        return QStringLiteral("%1 → %2").arg(item, record.word);
    }
    if (record.kind == Outbox::ticketKind)
        return QStringLiteral("ticket → %1").arg(record.word);
    if (record.kind == Outbox::endTimeKind)
        return QStringLiteral("end time");
    if (record.kind == Outbox::notificationKind)
        return QStringLiteral("order notification");
    return QStringLiteral("a change of kind %1").arg(Console::quoted(record.kind));
}

} // namespace

// bounded(2.0) gives a number from 0 up to but not including 2, so the jitter lies from -1 up to
// but not including 1: a drawn 0.5 becomes -0.5.
Outbox::Timing Outbox::Timing::system()
{
    return Timing{&Clock::system(), [] { return QRandomGenerator::global()->bounded(2.0) - 1.0; }};
}

Outbox::Outbox(std::unique_ptr<OutboxStore> store, ServiceAccess &services, QObject *parent)
    : Outbox(std::move(store), services, Timing::system(), parent)
{
}

// All three timers and every time comparison use the one clock from `timing`. Until the store has
// answered its opening, m_loaded is false: changes can be added but none is sent.
Outbox::Outbox(std::unique_ptr<OutboxStore> store, ServiceAccess &services, Timing timing, QObject *parent)
    : QObject(parent)
    , m_store(store.release())
    , m_services(services)
    , m_timing(std::move(timing))
    , m_wake(*m_timing.clock)
    , m_saveRetry(*m_timing.clock)
    , m_stuckCheck(*m_timing.clock)
{
    connect(&m_wake, &ClockTimer::timeout, this, &Outbox::sendDue);
    connect(&m_saveRetry, &ClockTimer::timeout, this, &Outbox::retrySaving);
    // A change becomes stuck merely by time passing, with no other event to announce it. So the
    // timer reports it and then looks for the next one due.
    connect(&m_stuckCheck, &ClockTimer::timeout, this, [this] {
        Q_EMIT changed();
        scheduleStuckCheck();
    });
    connect(&m_services.successes(), &SuccessFeed::succeeded, this, &Outbox::serviceReached);
    // With no store there is nothing to wait for; store() then lets each change go out from
    // memory.
    if (!m_store) {
        m_loaded = true;
        return;
    }
    // The pointer was released from its unique_ptr above; from here the outbox owns the store as
    // its parent.
    m_store->setParent(this);
    m_store->open([this](const OutboxStore::Contents &contents) { takeContents(contents); });
}

Outbox::~Outbox() = default;

// Handles three cases: the file can't be opened, it opens at the first try, or it opens after
// earlier failures, which takeLateContents deals with. m_loaded says that sending may begin,
// m_storeOpen that the file may be written; they differ as long as changes go out from memory
// alone.
void Outbox::takeContents(const OutboxStore::Contents &contents)
{
    if (!contents.error.isEmpty()) {
        // Only the first failure is announced and sets the waiting changes free. Later ones just
        // arrange another try.
        if (!m_loaded) {
            Console::line(QStringLiteral("%1. Changes are sent from memory, and lost if the program stops before they "
                                         "arrive, until it can be opened; trying again")
                              .arg(contents.error));
            // Nothing of this run is on the disk: it all goes from memory, and the
            // changes still in the file must not be overtaken without notice.
            m_loaded = true;
            for (auto &[id, change] : m_changes) {
                noteMadeWhileClosed(change.record);
                change.unsaved = true;
                change.mayBeSent = true;
            }
            Q_EMIT loaded();
            Q_EMIT changed();
            scheduleSending();
        }
        scheduleSaveRetry();
        return;
    }
    m_storeOpen = true;
    if (m_loaded) {
        takeLateContents(contents);
        return;
    }
    // Changes made while the file loaded are younger than every change in it: they go
    // behind them in their ticket's line, and only now get their keys.
    const std::map<quint64, Change> early = std::exchange(m_changes, {});
    // The lanes hold ids of the changes just moved out, so they are emptied too; insert() builds
    // them again with new ids.
    m_lanes.clear();
    qsizetype kept = contents.keptUnread;
    const qint64 steady = m_timing.clock->steadyMs();
    for (const auto &[key, stored] : contents.records) {
        if (!isSendable(stored)) {
            // Such a record gets no entry in m_changes, so nothing here deletes it from the file.
            ++kept;
            continue;
        }
        // A hold kept a finish open for taking back; after a restart nobody can take
        // it back any more, and the cook did finish the ticket: it goes now.
        OutboxRecord record = stored;
        record.holdUntilMs = 0;
        Change &change = m_changes.at(insert(record));
        // The key it already has in the file. Without it a later retry or removal could not reach
        // the stored record.
        change.key = key;
        change.mayBeSent = true;
        // Steady-clock times aren't part of the record, so for a change that failed in an earlier
        // run the time until it counts as stuck starts anew at this load.
        if (record.attempts > 0) {
            change.firstFailureSteadyMs = steady;
            change.lastFailureSteadyMs = steady;
        }
    }
    if (kept > 0) {
        Console::line(QStringLiteral("The outbox %1 holds %2 records that this program can't send; they stay in "
                                     "the file as they are")
                          .arg(m_store->paths().data)
                          .arg(kept));
    }
    // Inserted after the stored ones, these get higher ids and so also come later wherever ids
    // decide the order. m_storeOpen is already true, so store() writes them.
    for (const auto &entry : early)
        store(insert(entry.second.record, entry.second.hold));
    m_loaded = true;
    Q_EMIT loaded();
    Q_EMIT changed();
    scheduleSending();
    scheduleStuckCheck();
}

// Joins the file's records with the changes made while it could not be opened. A stored record
// whose target was changed since is deleted, the others are queued ahead of what still waits in
// their lane, and then whatever only memory held is written.
void Outbox::takeLateContents(const OutboxStore::Contents &contents)
{
    m_saveFailures = 0;
    qsizetype kept = contents.keptUnread;
    qsizetype overtaken = 0;
    const qint64 steady = m_timing.clock->steadyMs();
    for (const auto &[key, stored] : contents.records) {
        if (!isSendable(stored)) {
            ++kept;
            continue;
        }
        // The cook has since said otherwise about the same thing: the older word must
        // not arrive after the newer one.
        if (const QString target = targetOf(stored); !target.isEmpty() && m_targetsMadeWhileClosed.contains(target)) {
            ++overtaken;
            m_store->remove(key);
            continue;
        }
        OutboxRecord record = stored;
        record.holdUntilMs = 0;
        Change &change = m_changes.at(insert(record, 0, true));
        change.key = key;
        change.mayBeSent = true;
        if (record.attempts > 0) {
            change.firstFailureSteadyMs = steady;
            change.lastFailureSteadyMs = steady;
        }
    }
    // Needed only while the file was closed; from now on changes are written as they are made.
    m_targetsMadeWhileClosed.clear();
    // `kept` also includes keptUnread, which is not part of `records`, so that share is taken out
    // before subtracting. With 10 records, 2 overtaken, 1 not sendable and 3 unread, kept is 4 and
    // the line reports 10 - 2 - (4 - 3) = 7 sent.
    Console::line(QStringLiteral("The outbox %1 is open again: %2 changes from before are sent, %3 overtaken since "
                                 "are dropped%4")
                      .arg(m_store->paths().data)
                      .arg(contents.records.size() - overtaken - (kept - contents.keptUnread))
                      .arg(overtaken)
                      .arg(kept > 0 ? QStringLiteral(", %1 it can't read stay in the file").arg(kept) : QString()));
    // What only memory held goes to the file now.
    for (auto &[id, change] : m_changes) {
        if (change.unsaved)
            store(id);
    }
    Q_EMIT loaded();
    Q_EMIT changed();
    scheduleSending();
    scheduleStuckCheck();
}

// Opens a period in which changes added with the returned id are not sent. It runs on the steady
// clock, so setting the wall clock doesn't shift it, and a negative length counts as 0. The id 0
// means "no hold" throughout this class.
quint64 Outbox::hold(qint64 forMs)
{
    const quint64 id = m_nextHold++;
    m_holds.insert(id, Hold{m_timing.clock->steadyMs() + qMax<qint64>(0, forMs), false});
    return id;
}

// Sets the time, attempts, error and hold fields itself, whatever the caller filled in. A hold
// that is unknown or already ended is ignored, and the change is then free to go.
void Outbox::add(OutboxRecord record, quint64 hold)
{
    record.madeAtMs = m_timing.clock->wallMs();
    record.attempts = 0;
    record.lastError.clear();
    record.holdUntilMs = 0;
    // With the hold ending at steady 5000, now 2000 and madeAtMs 100000, the record says 103000.
    // At least 1 is added even when the deadline has passed.
    if (const auto found = m_holds.constFind(hold); hold != 0 && found != m_holds.cend()) {
        // For whoever reads the file; the hold itself runs on the steady clock.
        record.holdUntilMs = record.madeAtMs + qMax<qint64>(1, found->untilSteadyMs - m_timing.clock->steadyMs());
    } else {
        hold = 0;
    }
    const quint64 id = insert(record, hold);
    // Before loading has ended the change only waits in memory; takeContents stores it later.
    if (m_loaded)
        store(id);
    Q_EMIT changed();
}

// Enters the change under a new id and puts that id in the lane of its ticket. sendDue looks only
// at the front of a lane, so the changes of one ticket go out one after the other. Writing to disk
// is left to the caller.
quint64 Outbox::insert(const OutboxRecord &record, quint64 hold, bool atLaneFront)
{
    const quint64 id = m_nextId++;
    Change change;
    change.record = record;
    change.lane = laneOf(record);
    change.hold = hold;
    std::deque<quint64> &lane = m_lanes[change.lane];
    if (atLaneFront) {
        // Behind what is on its way already, before everything else.
        auto position = lane.begin();
        // A change in flight has to stay at the front: that is how sendDue sees that the lane is
        // busy.
        while (position != lane.end() && m_changes.at(*position).inFlight)
            ++position;
        lane.insert(position, id);
    } else {
        lane.push_back(id);
    }
    m_changes.emplace(id, std::move(change));
    return id;
}

// Without a store the change may be sent at once; with a closed one it is marked unsaved and sent
// from memory; otherwise it is written and written() decides what follows.
void Outbox::store(quint64 id)
{
    Change &change = m_changes.at(id);
    if (!m_store) {
        change.mayBeSent = true;
        scheduleSending();
        return;
    }
    if (!m_storeOpen) {
        noteMadeWhileClosed(change.record);
        unsaved(id, QString());
        return;
    }
    // The key is kept once given, so writing the change again goes to the same record instead of
    // making a second one.
    if (!change.key)
        change.key = m_store->nextKey();
    // The callback carries the id, not the change, which may be gone by the time the disk answers.
    m_store->put(*change.key, change.record, [this, id](const QString &error) { written(id, error); });
}

void Outbox::written(quint64 id, const QString &error)
{
    // The change may have been delivered, refused or taken back while the write was under way.
    const auto found = m_changes.find(id);
    if (found == m_changes.end())
        return;
    Change &change = found->second;
    if (!error.isEmpty()) {
        // Reported at the first failure only, so repeated attempts don't fill the console.
        if (!change.unsaved) {
            Console::line(QStringLiteral("%1: %2 could not be kept on disk (%3); it is sent from memory and written "
                                         "again until the disk takes it")
                              .arg(ticketInLine(change.record), changeInLine(change.record), error));
        }
        unsaved(id, error);
        return;
    }
    const bool wasUnsaved = std::exchange(change.unsaved, false);
    // The first successful write lets the change go out; until then it waited so that the disk
    // would have it before the back office.
    if (!change.mayBeSent) {
        change.mayBeSent = true;
        scheduleSending();
    }
    if (wasUnsaved) {
        // The retry timer and its failure count are reset only when the last unsaved change is on
        // disk, as the others still need them.
        if (unsavedCount() == 0) {
            m_saveFailures = 0;
            m_saveRetry.stop();
            Console::line(QStringLiteral("The outbox %1 takes changes again; every change is on disk")
                              .arg(m_store->paths().data));
        }
        Q_EMIT changed();
    }
}

void Outbox::unsaved(quint64 id, const QString &)
{
    Change &change = m_changes.at(id);
    // The old value tells whether this is news: a further failed attempt for the same change emits
    // no signal.
    const bool wasUnsaved = std::exchange(change.unsaved, true);
    // Better sent from memory than not at all: the back office having it is what
    // counts; the disk only guards against a restart in between.
    if (!change.mayBeSent) {
        change.mayBeSent = true;
        scheduleSending();
    }
    if (!wasUnsaved)
        Q_EMIT changed();
    scheduleSaveRetry();
}

void Outbox::scheduleSaveRetry()
{
    // While the timer runs, more unsaved changes share its wait, and the failure count goes up
    // once per wait rather than once per change.
    if (!m_store || m_saveRetry.isActive())
        return;
    const int doublings = qMin(m_saveFailures, 5);
    // The waits are 1000, 2000, 4000 ms and so on, each limited by longestSaveRetryMs. The
    // doublings stop at five, so the shifted value doesn't pass 32000.
    m_saveRetry.start(qMin(kFirstSaveRetryMs << doublings, longestSaveRetryMs));
    ++m_saveFailures;
}

// Tries the step that failed: opening the file if it isn't open yet, otherwise writing each change
// still marked unsaved.
void Outbox::retrySaving()
{
    if (!m_store)
        return;
    if (!m_storeOpen) {
        m_store->open([this](const OutboxStore::Contents &contents) { takeContents(contents); });
        return;
    }
    for (auto &[id, change] : m_changes) {
        if (change.unsaved)
            store(id);
    }
}

// Rewrites a record that is already on disk after its fields changed. An unsaved change is left
// out, because retrySaving will write it with its current fields anyway.
void Outbox::persist(const Change &change)
{
    if (m_store && m_storeOpen && change.key && !change.unsaved)
        m_store->put(*change.key, change.record);
}

// Takes a change out of its lane, the file and the map. The id must exist, which the callers make
// sure of; they also emit changed() themselves.
void Outbox::leave(quint64 id)
{
    const auto found = m_changes.find(id);
    const Change &change = found->second;
    const auto lane = m_lanes.find(change.lane);
    // Searched for, not popped: discard() and drop() can remove a change from the middle of a
    // lane.
    lane->erase(std::find(lane->begin(), lane->end(), id));
    // An empty lane must not stay, because sendDue reads the front of every lane.
    if (lane->empty())
        m_lanes.erase(lane);
    if (m_store && m_storeOpen && change.key)
        m_store->remove(*change.key);
    // Last, because `change` refers into the entry erased here.
    m_changes.erase(found);
}

qsizetype Outbox::stuckCount() const
{
    const qint64 steady = m_timing.clock->steadyMs();
    return std::count_if(m_changes.cbegin(), m_changes.cend(),
                         [this, steady](const auto &entry) { return isStuck(entry.second, steady); });
}

qsizetype Outbox::unsavedCount() const
{
    return std::count_if(m_changes.cbegin(), m_changes.cend(), [](const auto &entry) { return entry.second.unsaved; });
}

// The wait is what remains of the change's own retry delay, not below 0: due at 9000 with the
// clock at 6000 gives 3000. A hold isn't counted in it.
QList<Outbox::Entry> Outbox::entries() const
{
    QList<Entry> list;
    list.reserve(size());
    const qint64 steady = m_timing.clock->steadyMs();
    for (const auto &[id, change] : m_changes) {
        list.append(Entry{id, change.record, change.inFlight, qMax<qint64>(0, change.dueSteadyMs - steady),
                          isStuck(change, steady), change.unsaved});
    }
    return list;
}

QString Outbox::describe(const OutboxRecord &record)
{
    if (record.kind == itemKind) {
        const QString item = record.label.isEmpty() ? tr("item %1").arg(record.itemId) : record.label;
        return tr("%1 → %2", "an item and the status it is changed to").arg(item, WireWords::shown(record.word));
    }
    if (record.kind == ticketKind)
        return tr("ticket → %1", "the stage a ticket is changed to").arg(WireWords::shown(record.word));
    if (record.kind == endTimeKind)
        return tr("end time");
    if (record.kind == notificationKind)
        return tr("order notification");
    return tr("a change of kind %1").arg(Console::quoted(record.kind));
}

QString Outbox::refusalText(const OutboxRecord &record, int status)
{
    const QString name = record.kotId.isEmpty() ? tr("A ticket without an id") : record.kotId;
    return tr("%1: the back office refused the change (%2)").arg(name).arg(status);
}

// Whether a change is stuck is worked out when asked, so a new limit also applies to changes that
// are failing already. The timer has to be set again for the same reason. A limit of 0 makes a
// change stuck from its first failure.
void Outbox::setStuckAfterMs(qint64 ms)
{
    if (ms == m_stuckAfterMs)
        return;
    m_stuckAfterMs = qMax<qint64>(0, ms);
    Q_EMIT changed();
    scheduleStuckCheck();
}

// Switching off starts no new requests, but those in flight run on and finished() still handles
// their answers.
void Outbox::setSending(bool sending)
{
    m_sending = sending;
    if (sending)
        scheduleSending();
    else
        m_wake.stop();
}

// Clears the retry delays only: holds stay in force, and a change behind another in its lane still
// waits its turn.
void Outbox::sendNow()
{
    for (auto &[id, change] : m_changes)
        change.dueSteadyMs = 0;
    scheduleSending();
}

void Outbox::retry(quint64 id)
{
    const auto found = m_changes.find(id);
    if (found == m_changes.end())
        return;
    found->second.dueSteadyMs = 0;
    scheduleSending();
}

// Refused while the change is in flight: the back office may be taking it at that moment, and
// finished() expects to find it again.
bool Outbox::discard(quint64 id)
{
    const auto found = m_changes.find(id);
    if (found == m_changes.end() || found->second.inFlight)
        return false;
    // Copied because leave() destroys the change and the console line needs it afterwards.
    const OutboxRecord record = found->second.record;
    leave(id);
    Console::line(QStringLiteral("%1: %2 was discarded by hand; the back office never had it")
                      .arg(ticketInLine(record), changeInLine(record)));
    Q_EMIT changed();
    // Whatever stood behind it may be at the front of its lane now.
    scheduleSending();
    return true;
}

// Remembers what was changed while the file was closed, so that takeLateContents can recognise
// older records about the same thing.
void Outbox::noteMadeWhileClosed(const OutboxRecord &record)
{
    if (const QString target = targetOf(record); !target.isEmpty())
        m_targetsMadeWhileClosed.insert(target);
}

// Returns a list of its own, so callers can remove changes from the map while going through it.
QList<quint64> Outbox::changesOfHold(quint64 hold) const
{
    QList<quint64> ids;
    for (const auto &[id, change] : m_changes) {
        if (change.hold == hold)
            ids.append(id);
    }
    return ids;
}

// Ends a hold before its time. A deadline that merely passes doesn't remove the hold; its changes
// just stop counting as held, and this method or drop() can still find it.
void Outbox::release(quint64 hold)
{
    if (hold == 0 || !m_holds.remove(hold))
        return;
    const QList<quint64> held = changesOfHold(hold);
    for (const quint64 id : held) {
        Change &change = m_changes.at(id);
        change.hold = 0;
        change.record.holdUntilMs = 0;
        // Without this the file would go on showing the old end of the hold.
        persist(change);
    }
    if (!held.isEmpty()) {
        Q_EMIT changed();
        scheduleSending();
    }
}

// Takes back everything added under the hold. True means that the hold was known and nothing of it
// had been sent, even when it held no changes; this can still succeed after the deadline.
bool Outbox::drop(quint64 hold)
{
    const auto found = m_holds.constFind(hold);
    if (hold == 0 || found == m_holds.cend())
        return false;
    // Once anything of it went out, the back office may have it: taking back the rest
    // would leave it half done.
    if (found->sent) {
        release(hold);
        return false;
    }
    m_holds.erase(found);
    const QList<quint64> held = changesOfHold(hold);
    for (const quint64 id : held)
        leave(id);
    if (!held.isEmpty())
        Q_EMIT changed();
    return true;
}

// A hold that has ended counts as no hold, and at the exact moment of its deadline the change is
// already free.
bool Outbox::isHeld(const Change &change, qint64 steady) const
{
    if (change.hold == 0)
        return false;
    const auto found = m_holds.constFind(change.hold);
    return found != m_holds.cend() && found->untilSteadyMs > steady;
}

// Counted from the first failure, not the latest: with a limit of 60000, a change that first
// failed at 10000 is stuck from 70000 on. One that never failed isn't stuck, however long it
// waits.
bool Outbox::isStuck(const Change &change, qint64 steady) const
{
    return change.firstFailureSteadyMs && steady - *change.firstFailureSteadyMs >= m_stuckAfterMs;
}

// Sets the timer for the earliest moment at which another change becomes stuck, or stops it when
// there is none. Changes already stuck are left out; their moment is past and would make the timer
// fire again at once.
void Outbox::scheduleStuckCheck()
{
    const qint64 steady = m_timing.clock->steadyMs();
    std::optional<qint64> next;
    for (const auto &[id, change] : m_changes) {
        if (!change.firstFailureSteadyMs || isStuck(change, steady))
            continue;
        const qint64 at = *change.firstFailureSteadyMs + m_stuckAfterMs;
        next = qMin(next.value_or(at), at);
    }
    if (next)
        m_stuckCheck.startAt(*next);
    else
        m_stuckCheck.stop();
}

// Gathers, by ticket, what the waiting changes of one shop will set. Held changes and those in
// flight count too; notifications add nothing.
QHash<QString, TicketWords> Outbox::waitingWords(const QString &shopId) const
{
    QHash<QString, TicketWords> words;
    // Oldest first, so that the newest word of each kind wins.
    for (const auto &[id, change] : m_changes) {
        const OutboxRecord &record = change.record;
        if (record.shopId != shopId)
            continue;
        const QString ticket = TicketKey::of(record.kotId, record.orderId);
        if (record.kind == itemKind)
            words[ticket].items.insert(record.itemId, record.word);
        else if (record.kind == ticketKind)
            words[ticket].stage = record.word;
        else if (record.kind == endTimeKind)
            words[ticket].ended = true;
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
            // Cleared before the pass starts, so a request for sending made during it gets a pass
            // of its own.
            m_sendingScheduled = false;
            sendDue();
        },
        Qt::QueuedConnection);
}

// Looks at the front of each lane, sends what is due and sets the wake timer for the earliest of
// the rest. It works everything out afresh, so it can be called at any time.
void Outbox::sendDue()
{
    m_wake.stop();
    if (!m_sending || !m_loaded)
        return;
    const qint64 steady = m_timing.clock->steadyMs();
    std::optional<qint64> wakeAt;
    QList<quint64> ready;
    for (const std::deque<quint64> &lane : std::as_const(m_lanes)) {
        const Change &head = m_changes.at(lane.front());
        // A front change that is in flight or not yet stored holds up its lane. No wake time is
        // needed for it: finished() and written() schedule the next pass.
        if (head.inFlight || !head.mayBeSent)
            continue;
        qint64 due = head.dueSteadyMs;
        if (isHeld(head, steady))
            due = qMax(due, m_holds.value(head.hold).untilSteadyMs);
        // The later of retry time and hold counts: due at 4000 but held until 9000, with the clock
        // at 5000, the change waits for 9000.
        if (due > steady) {
            wakeAt = qMin(wakeAt.value_or(due), due);
            continue;
        }
        ready.append(lane.front());
    }
    // Oldest first, within what each service may have out at once.
    std::sort(ready.begin(), ready.end());
    for (const quint64 id : std::as_const(ready)) {
        // The limit applies to each service by itself, so notifications take no places from
        // back-office changes. What doesn't fit needs no timer, since each finished request
        // schedules another pass.
        if (m_inFlight.value(serviceOf(m_changes.at(id).record)) < maxInFlight)
            send(id);
    }
    if (wakeAt)
        m_wake.startAt(*wakeAt);
}

void Outbox::send(quint64 id)
{
    Change &change = m_changes.at(id);
    change.inFlight = true;
    if (change.hold != 0) {
        // From here on drop() refuses to take the hold back.
        if (const auto found = m_holds.find(change.hold); found != m_holds.end())
            found->sent = true;
    }
    const SuccessFeed::Service service = serviceOf(change.record);
    ++m_inFlight[service];
    ApiService *api = m_services.newApiService(this);
    api->sendChange(service, change.record.method, change.record.url, change.record.body.toUtf8(),
                    [this, api, id](const ApiResult &result) {
                        api->deleteLater();
                        finished(id, result);
                    });
}

// Sorts the answer into three outcomes: delivered and removed, failed but worth another try, or
// refused and removed. Each ends in a new sending pass, as the lane or a place at the service is
// free again.
void Outbox::finished(quint64 id, const ApiResult &result)
{
    // The lookup relies on a change staying in the map while in flight: discard() refuses it, and
    // drop() refuses a hold once part of it was sent.
    Change &change = m_changes.at(id);
    change.inFlight = false;
    --m_inFlight[serviceOf(change.record)];
    // A copy, because leave() destroys the change before the signals and console lines use its
    // record.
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
            next.url = m_services.urls().orderNotification();
            next.body = QString::fromUtf8(ApiService::notificationBody(record.orderId, record.shopId));
            next.kotId = record.kotId;
            next.orderId = record.orderId;
            next.shopId = record.shopId;
            // The notification goes into a lane of its own, so it doesn't hold up the ticket's
            // next change. Adding to the map leaves the reference `change` valid.
            add(next);
        }
        leave(id);
        Q_EMIT delivered(record);
    } else if (RetryBackoff::isWorthRetrying(result.status)) {
        const qint64 steady = m_timing.clock->steadyMs();
        ++change.record.attempts;
        change.record.lastError = result.error;
        // Kept through later failures, because isStuck counts from it, while the time of the last
        // failure moves on each time for serviceReached.
        if (!change.firstFailureSteadyMs)
            change.firstFailureSteadyMs = steady;
        change.lastFailureSteadyMs = steady;
        // The attempt was counted just above, so the first failure asks for the delay of attempt
        // 1.
        change.dueSteadyMs = steady + RetryBackoff::delay(change.record.attempts, m_timing.jitter()).count();
        persist(change);
        // Only the first failure gets a line. The count is stored with the record, so a restart
        // doesn't bring the line again.
        if (change.record.attempts == 1) {
            Console::line(notification ? QStringLiteral("erroe : ") + result.error
                                       : QStringLiteral("%1: %2 waits for the back office (%3); it is sent again "
                                                        "until it arrives")
                                             .arg(ticketInLine(record), changeInLine(record), result.error));
        }
        scheduleStuckCheck();
    } else {
        // Sending it again would not help, and leaving it would block the ticket's later changes.
        // Only a refused update emits refused(); a notification gets just its console line.
        leave(id);
        if (notification) {
            Console::line(QStringLiteral("erroe : ") + result.error);
        } else {
            Console::line(QStringLiteral("%1: the back office refused the change (%2), which is dropped: %3, %4 %5")
                              .arg(ticketInLine(record))
                              .arg(result.status)
                              .arg(changeInLine(record), record.method, record.url));
            Q_EMIT refused(record, result.status);
        }
    }
    Q_EMIT changed();
    scheduleSending();
}

// Another request to the same service got through, so changes waiting after a failure there are
// tried sooner. One that last failed at 10000 and is due at 70000 moves to 11000; one due at 10500
// stays as it is. Changes without a failure have no delay to shorten.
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

// Decides which records from the file are taken in: kind and method must be known and the address
// present. The others are only counted and stay where they are.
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

// Changes with the same key go out strictly one after the other. Notifications have lanes apart
// from updates, even for the same ticket. The separator keeps the parts distinct: without it, shop
// "1" with ticket "23" would read like shop "12" with ticket "3".
QString Outbox::laneOf(const OutboxRecord &record)
{
    const QChar separator(0x1f);
    return (record.kind == notificationKind ? QStringLiteral("notify") : QStringLiteral("office")) + separator
           + record.shopId + separator + TicketKey::of(record.kotId, record.orderId);
}

// Names what a change sets but not the word it sets it to, so two changes of one item to different
// words share a target and the later one can replace the earlier.
QString Outbox::targetOf(const OutboxRecord &record)
{
    const QChar separator(0x1f);
    // Notifications announce, they set nothing: each is its own.
    if (record.kind == notificationKind)
        return {};
    return record.kind + separator + record.shopId + separator + TicketKey::of(record.kotId, record.orderId) + separator
           + record.itemId;
}
