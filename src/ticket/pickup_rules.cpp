// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticket/pickup_rules.h"

#include "status/wire_words.h"
#include "ticket/owed_items.h"

#include <QHash>

namespace PickupRules {

QList<PickupOrder> ordersOf(const TicketList &tickets, const QSet<OrderKind> &shownKinds)
{
    // The hash keeps no order, so this list remembers the ids as they first come.
    QStringList orderIds;
    // The pointers are borrowed from `tickets` and are used only within this call.
    QHash<QString, QList<const OrderList *>> byOrder;
    for (const std::shared_ptr<OrderList> &ticket : tickets) {
        const QString orderId = ticket->orderId.value_or(QString()).trimmed();
        if (orderId.isEmpty())
            continue;
        // Looking up a new id creates its empty list, so an empty list marks the order's first
        // ticket.
        QList<const OrderList *> &ofOrder = byOrder[orderId];
        if (ofOrder.isEmpty())
            orderIds.append(orderId);
        ofOrder.append(ticket.get());
    }

    QList<PickupOrder> orders;
    for (const QString &orderId : std::as_const(orderIds)) {
        const QList<const OrderList *> &ofOrder = byOrder.value(orderId);
        // The first ticket that names a type says what the order is.
        OrderKind kind = OrderKind::Other;
        // Tickets with a blank type are passed over, but a type that is there ends the search even
        // if it turns out as Other.
        for (const OrderList *ticket : ofOrder) {
            if (ticket->orderType && !ticket->orderType->trimmed().isEmpty()) {
                kind = WireWords::orderKind(ticket->orderType);
                break;
            }
        }
        if (!shownKinds.contains(kind))
            continue;
        // Judged over all the order's tickets, including those that name another type or none.
        const PickupState state = stateOf(ofOrder);
        if (state != PickupState::Gone)
            orders.append({orderId, kind, state});
    }
    return orders;
}

PickupState stateOf(const QList<const OrderList *> &ticketsOfOrder)
{
    bool anyOwed = false;
    for (const OrderList *ticket : ticketsOfOrder) {
        if (!OwedItems::ticketOwes(*ticket))
            continue;
        if (!ticket->sectionData)
            continue;
        for (const SectionData &section : *ticket->sectionData) {
            if (!section.itemList)
                continue;
            for (const ItemList &item : *section.itemList) {
                if (!OwedItems::isOwed(item))
                    continue;
                // One unready item decides for the whole order, whatever the later tickets hold.
                if (item.statusOrPending() != ItemStatus::Ready)
                    return PickupState::Preparing;
                anyOwed = true;
            }
        }
    }
    // Tells the two remaining cases apart: a cancelled ticket beside one with a Ready item gives
    // Ready, two cancelled tickets give Gone.
    return anyOwed ? PickupState::Ready : PickupState::Gone;
}

bool stillCalled(qint64 readySinceMs, qint64 nowMs, int keepMinutes)
{
    // The limit itself is already too late: with 5 minutes an order is called at 299999 ms and no
    // longer at 300000. Widening before multiplying keeps minutes above 35791 from overflowing an
    // int.
    return nowMs - readySinceMs < qint64(keepMinutes) * 60 * 1000;
}

QSet<OrderKind> kindsNamed(const QStringList &words, QStringList *unknown)
{
    QSet<OrderKind> kinds;
    for (const QString &word : words) {
        const QString name = word.trimmed();
        if (name.isEmpty())
            continue;
        const OrderKind kind = WireWords::orderKind(name);
        // Other is also what an unrecognised word comes out as, so the word "other" has to be told
        // from a misspelt one by its text.
        if (kind != OrderKind::Other)
            kinds.insert(kind);
        else if (name.compare(QLatin1String("other"), Qt::CaseInsensitive) == 0)
            kinds.insert(OrderKind::Other);
        else if (unknown)
            unknown->append(name);
    }
    return kinds;
}

} // namespace PickupRules
