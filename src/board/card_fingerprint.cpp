// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/card_fingerprint.h"

#include "model/ticket_key.h"

#include "model/order_list.h"

namespace CardFingerprint {

namespace {

// 64-bit FNV-1a over the text's code units: a board hashes every ticket of every new
// list, and this is several times quicker than the keyed hashes meant for tables.
constexpr quint64 kPrime = 0x100000001b3ULL;

void mix(quint64 &hash, quint64 value)
{
    hash = (hash ^ value) * kPrime;
}

void mix(quint64 &hash, QStringView text)
{
    mix(hash, quint64(text.size()));
    for (const QChar c : text)
        hash = (hash ^ c.unicode()) * kPrime;
}

// An absent field mixes differently from an empty one.
void mix(quint64 &hash, const std::optional<QString> &field)
{
    if (field)
        mix(hash, QStringView(*field));
    else
        mix(hash, quint64(0x9e3779b97f4a7c15ULL));
}

// An item's status: none, a known one, or an unknown one with its word (shown as it came).
void mixStatus(quint64 &hash, const ItemList &item)
{
    if (!item.status) {
        mix(hash, quint64(0x9e3779b97f4a7c15ULL));
        return;
    }
    mix(hash, quint64(*item.status));
    if (*item.status == ItemStatus::Unknown)
        mix(hash, QStringView(item.unknownStatusWord));
}

} // namespace

QString ticketKey(const OrderList &ticket)
{
    return TicketKey::of(ticket);
}

quint64 of(const OrderList &ticket)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const auto *field : {&ticket.orderId, &ticket.orderType, &ticket.tableNo, &ticket.kotId, &ticket.posUserName,
                              &ticket.kotStartTime, &ticket.kotEndTime, &ticket.categoryIds})
        mix(hash, *field);
    mix(hash, quint64(ticket.stage));
    if (!ticket.sectionData)
        return hash;
    mix(hash, quint64(ticket.sectionData->size()));
    for (const SectionData &section : *ticket.sectionData) {
        mix(hash, section.sectionName);
        mix(hash, section.sectionCategoryIds);
        if (!section.itemList) {
            mix(hash, quint64(0x5bd1e995));
            continue;
        }
        mix(hash, quint64(section.itemList->size()));
        for (const ItemList &item : *section.itemList) {
            for (const auto *field : {&item.categoryId, &item.itemName, &item.quantity, &item.cancelQuantity,
                                      &item.weight, &item.unit, &item.choiceDetails, &item.customizationDetails})
                mix(hash, *field);
            mixStatus(hash, item);
        }
    }
    return hash;
}

} // namespace CardFingerprint
