// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/recent_deliveries.h"

#include "controller/outbox.h"
#include "model/ticket_key.h"
#include "status/wire_words.h"
#include "utils/clock.h"

RecentDeliveries::RecentDeliveries(const Clock &clock)
    : m_clock(clock)
{
}

void RecentDeliveries::add(const OutboxRecord &record, quint64 liveRequestsSent)
{
    if (record.kind != Outbox::itemKind && record.kind != Outbox::ticketKind && record.kind != Outbox::endTimeKind)
        return;
    m_deliveries.append(
        Delivery{record, TicketKey::of(record.kotId, record.orderId), liveRequestsSent, m_clock.steadyMs()});
}

QHash<QString, TicketWords> RecentDeliveries::words(const QString &shopId) const
{
    QHash<QString, TicketWords> words;
    for (const Delivery &delivery : m_deliveries) {
        const OutboxRecord &record = delivery.record;
        if (record.shopId != shopId)
            continue;
        if (record.kind == Outbox::itemKind)
            words[delivery.ticket].items.insert(record.itemId, record.word);
        else if (record.kind == Outbox::ticketKind)
            words[delivery.ticket].stage = record.word;
        else
            words[delivery.ticket].ended = true;
    }
    return words;
}

void RecentDeliveries::settle(quint64 request, const TicketList &answer)
{
    if (m_deliveries.isEmpty())
        return;
    QHash<QString, const OrderList *> listed;
    for (const auto &ticket : answer)
        listed.insert(TicketKey::of(*ticket), ticket.get());
    const qint64 now = m_clock.steadyMs();
    m_deliveries.removeIf([&](const Delivery &delivery) {
        if (now - delivery.atSteadyMs >= keepMs)
            return true;
        // Only a list asked for after the arrival can know of it.
        return request > delivery.afterRequest && agrees(delivery, listed.value(delivery.ticket));
    });
}

bool RecentDeliveries::agrees(const Delivery &delivery, const OrderList *listed)
{
    // A finished ticket is done with only once it is off the list: a back office that
    // still lists it has not caught up. Anything else the list shows, asked for after
    // the arrival, is the back office's word (another screen may have changed it
    // since) and stands.
    const bool finish =
        delivery.record.kind == Outbox::ticketKind && WireWords::stage(delivery.record.word) == TicketStage::Finish;
    return !finish || !listed;
}
