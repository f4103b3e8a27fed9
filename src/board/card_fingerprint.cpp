#include "board/card_fingerprint.h"

#include "model/order_list.h"

#include <QHashFunctions>

namespace CardFingerprint {

namespace {

// Mixes one field into the hash; an absent field mixes differently from an empty one.
void mix(size_t &hash, const std::optional<QString> &field)
{
    hash = field ? qHash(QStringView(*field), hash) : qHash(quint64(0x9e3779b97f4a7c15ULL), hash);
    hash = hash * 31 + 7;
}

} // namespace

QString ticketKey(const OrderList &ticket)
{
    return ticket.kotId.value_or(QString()) + QChar(0x1f) + ticket.orderId.value_or(QString());
}

quint64 of(const OrderList &ticket)
{
    size_t hash = 0x2545f4914f6cdd1dULL;
    for (const auto *field : {&ticket.orderId, &ticket.orderType, &ticket.tableNo, &ticket.kotId, &ticket.posUserName,
                              &ticket.kotStartTime, &ticket.kotEndTime, &ticket.categoryIds})
        mix(hash, *field);
    hash = qHash(QStringView(ticket.localKotStatus), hash);
    if (!ticket.sectionData)
        return hash;
    hash = qHash(ticket.sectionData->size(), hash);
    for (const SectionData &section : *ticket.sectionData) {
        mix(hash, section.sectionName);
        mix(hash, section.sectionCategoryIds);
        if (!section.itemList) {
            hash = hash * 17 + 3;
            continue;
        }
        hash = qHash(section.itemList->size(), hash);
        for (const ItemList &item : *section.itemList) {
            for (const auto *field : {&item.categoryId, &item.itemName, &item.quantity, &item.cancelQuantity,
                                      &item.weight, &item.unit, &item.itemStatus, &item.choiceDetails,
                                      &item.customizationDetails})
                mix(hash, *field);
        }
    }
    return hash;
}

} // namespace CardFingerprint
