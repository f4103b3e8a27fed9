// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/kitchen_changes.h"

#include "controller/outbox.h"
#include "network/back_office_time.h"
#include "network/service_access.h"
#include "status/wire_words.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Turns kitchen changes into outbox records and reports how each one ended. The public methods
// build the complete request, address included, during the call and hand it to the outbox. The
// outbox's delivered and refused signals come back through the constructor's connections, where
// changeOf() reads the record's kind and changeSettled is emitted. No list of pending changes is
// held here, so the kind is what links an outcome to its change.
OutboxRecord updateRecord(const QString &kind, const QString &url, const QString &kotId, const QString &orderId,
                          const QString &itemId, const QString &shopId, const QString &word)
{
    OutboxRecord record;
    record.kind = kind;
    record.method = QStringLiteral("POST");
    record.url = url;
    // The body is just {}: the ids and the status code are given to the URL builder instead.
    record.body = QString::fromUtf8(QJsonDocument(QJsonObject()).toJson(QJsonDocument::Compact));
    record.kotId = kotId;
    record.orderId = orderId;
    record.itemId = itemId;
    record.shopId = shopId;
    record.word = word;
    return record;
}

} // namespace

KitchenChanges::KitchenChanges(ServiceAccess &services, Outbox &outbox, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_outbox(outbox)
{
    connect(&m_outbox, &Outbox::delivered, this, [this](const OutboxRecord &record) {
        if (const auto change = changeOf(record))
            emit changeSettled(*change, Settled::Outcome::Applied);
    });
    connect(&m_outbox, &Outbox::refused, this, [this](const OutboxRecord &record) {
        if (const auto change = changeOf(record))
            emit changeSettled(*change, Settled::Outcome::Failed);
    });
}

std::optional<KitchenChanges::Change> KitchenChanges::changeOf(const OutboxRecord &record)
{
    if (record.kind == Outbox::itemKind)
        return Change::Item;
    if (record.kind == Outbox::ticketKind)
        return Change::Ticket;
    if (record.kind == Outbox::endTimeKind)
        return Change::EndTime;
    // A record of another kind yields none, and the connections above then emit nothing for it.
    return std::nullopt;
}

void KitchenChanges::updateStatus(const QString &kotId, const QString &itemId, ItemStatus status, const QString &shopId,
                                  const QString &orderId, quint64 hold, const QString &itemName)
{
    // Without a code no record is made, and Failed is emitted before this call returns, so a
    // listener has to be connected beforehand.
    const std::optional<int> code = WireWords::itemCode(status);
    if (!code) {
        emit changeSettled(Change::Item, Settled::Outcome::Failed);
        return;
    }
    OutboxRecord record =
        updateRecord(Outbox::itemKind, m_services.urls().updateOrder(kotId, orderId, itemId, *code, shopId), kotId,
                     orderId, itemId, shopId, WireWords::itemWord(status));
    record.label = itemName;
    m_outbox.add(record, hold);
}

void KitchenChanges::updateKotStatus(const QString &kotId, TicketStage stage, const QString &shopId,
                                     const QString &orderId, quint64 hold)
{
    // An empty item id marks the change as the whole ticket's. The stage goes in twice, as a code
    // in the address and as a word in the record.
    OutboxRecord record =
        updateRecord(Outbox::ticketKind,
                     m_services.urls().updateOrder(kotId, orderId, QString(), WireWords::stageCode(stage), shopId),
                     kotId, orderId, QString(), shopId, WireWords::stageWord(stage));
    m_outbox.add(record, hold);
}

void KitchenChanges::stopTimerForKot(const QString &orderId, const QString &kotId, const QString &shopId, quint64 hold)
{
    OutboxRecord record;
    record.kind = Outbox::endTimeKind;
    record.method = QStringLiteral("GET");
    // The time is fixed in the address here, so a change held for 10 seconds or sent again later
    // still carries the moment of this call.
    record.url = m_services.urls().updateEndTime(orderId, kotId, shopId, BackOfficeTime::now());
    record.kotId = kotId;
    record.orderId = orderId;
    record.shopId = shopId;
    m_outbox.add(record, hold);
}
