// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/pickup_board.h"

#include <algorithm>

// take() merges each new list into the remembered ready times, and settle() works out from those
// times and the steady clock what is shown now. One timer calls settle() again at the nearest
// moment a blink or a call ends, so the board moves on between lists without polling. changed()
// goes out only when the outcome differs from what was last shown.
PickupBoard::PickupBoard(Clock &clock, int keepMinutes, QSet<OrderKind> shownKinds, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_keepMinutes(keepMinutes)
    , m_shownKinds(std::move(shownKinds))
    , m_next(clock)
{
    connect(&m_next, &ClockTimer::timeout, this, &PickupBoard::settle);
}

void PickupBoard::take(const TicketList &tickets)
{
    const qint64 now = m_clock.steadyMs();
    m_orders = PickupRules::ordersOf(tickets, m_shownKinds);
    QHash<QString, qint64> readySince;
    QStringList becameReady;
    for (const PickupOrder &order : std::as_const(m_orders)) {
        if (order.state != PickupState::Ready)
            continue;
        // An order that stays ready keeps its first time; stamping it anew with every list would
        // restart its blink and its keep minutes.
        if (const auto known = m_readySinceMs.constFind(order.orderId); known != m_readySinceMs.cend()) {
            readySince.insert(order.orderId, *known);
            continue;
        }
        readySince.insert(order.orderId, now);
        if (m_hadList)
            becameReady.append(order.orderId);
        else
            m_readyAtStart.insert(order.orderId);
    }
    // An order put back to preparing, or gone, starts afresh when it is ready again.
    m_readySinceMs = std::move(readySince);
    for (auto it = m_readyAtStart.begin(); it != m_readyAtStart.end();)
        it = m_readySinceMs.contains(*it) ? std::next(it) : m_readyAtStart.erase(it);
    m_hadList = true;
    // Before newlyReady(), so that a listener reading ready() finds the board already updated.
    settle();
    if (!becameReady.isEmpty())
        emit newlyReady(becameReady);
}

void PickupBoard::reset()
{
    m_hadList = false;
    m_orders.clear();
    m_readySinceMs.clear();
    m_readyAtStart.clear();
    settle();
}

void PickupBoard::settle()
{
    const qint64 now = m_clock.steadyMs();
    const qint64 keepMs = qint64(m_keepMinutes) * 60 * 1000;
    QStringList preparing;
    QList<std::pair<qint64, Called>> ready;
    std::optional<qint64> next;
    // Keeps the earliest moment still ahead. Ready at 10000 with 5 keep minutes: the first wake is
    // at 16000, where 6000 < blinkMs fails and the blink ends; the next is at 310000.
    auto nextAt = [&next, now](qint64 at) {
        if (at > now && (!next || at < *next))
            next = at;
    };
    for (const PickupOrder &order : std::as_const(m_orders)) {
        if (order.state == PickupState::Preparing) {
            preparing.append(order.orderId);
            continue;
        }
        const qint64 since = m_readySinceMs.value(order.orderId, now);
        if (!PickupRules::stillCalled(since, now, m_keepMinutes))
            continue;
        const bool blinking = !m_readyAtStart.contains(order.orderId) && now - since < blinkMs;
        ready.append({since, Called{order.orderId, blinking}});
        nextAt(since + keepMs);
        if (blinking)
            nextAt(since + blinkMs);
    }
    // Orders that became ready with the same list share one time; the stable sort leaves them in
    // list order.
    std::stable_sort(ready.begin(), ready.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<Called> called;
    for (const auto &entry : std::as_const(ready))
        called.append(entry.second);

    if (next)
        m_next.startAt(*next);
    else
        m_next.stop();
    if (preparing == m_preparing && called == m_ready)
        return;
    m_preparing = std::move(preparing);
    m_ready = std::move(called);
    emit changed();
}
