// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/fetch_outcome.h"
#include "status/ticket_status.h"

#include <QObject>
#include <QString>
#include <optional>

class Outbox;
class ServiceAccess;
struct OutboxRecord;

// The kitchen's changes as the back office takes them: each is made into the
// request it is and handed to the outbox, which keeps it on disk and sends it until
// the back office has it (see Outbox). `hold`: an outbox hold it waits under (see
// Outbox::hold), so that a finish can still be taken back; 0 sends at once.
class KitchenChanges : public QObject
{
    Q_OBJECT

public:
    enum class Change { Item, Ticket, EndTime };
    Q_ENUM(Change)

    // Addresses the requests through `services` and hands them to `outbox`; both must
    // outlive this.
    KitchenChanges(ServiceAccess &services, Outbox &outbox, QObject *parent = nullptr);

    // One item's status; once the back office has it, the order is announced to the
    // notification service. Unknown has no code and sends nothing. `itemName` names it
    // in the list of waiting changes.
    void updateStatus(const QString &kotId, const QString &itemId, ItemStatus status, const QString &shopId,
                      const QString &orderId, quint64 hold = 0, const QString &itemName = QString());
    // The same for a whole ticket's stage.
    void updateKotStatus(const QString &kotId, TicketStage stage, const QString &shopId, const QString &orderId,
                         quint64 hold = 0);
    // The ticket's end time, taken now; no notification follows.
    void stopTimerForKot(const QString &orderId, const QString &kotId, const QString &shopId, quint64 hold = 0);

Q_SIGNALS:
    // A change of this kind reached the back office (Applied), was refused or could
    // not be made (Failed).
    void changeSettled(KitchenChanges::Change change, Settled::Outcome outcome);

private:
    static std::optional<Change> changeOf(const OutboxRecord &record);

    ServiceAccess &m_services;
    Outbox &m_outbox;
};
