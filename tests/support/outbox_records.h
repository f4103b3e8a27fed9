// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/outbox.h"
#include "network/back_office_urls.h"

#include <QString>

// An item's status change as the outbox keeps it, for shop 42: order "10" and the
// ticket id's last character ("KOT-1" → order "101"), item named "Burger"; sent to
// the back office of `urls`.
inline OutboxRecord itemUpdate(const QString &kotId, const QString &itemId, const QString &word,
                               const BackOfficeUrls &urls = BackOfficeUrls())
{
    OutboxRecord record;
    record.kind = Outbox::itemKind;
    record.method = QStringLiteral("POST");
    record.orderId = QStringLiteral("10") + kotId.right(1);
    record.url =
        urls.updateOrder(kotId, record.orderId, itemId, word == QLatin1String("Ready") ? 2 : 3, QStringLiteral("42"));
    record.body = QStringLiteral("{}");
    record.kotId = kotId;
    record.itemId = itemId;
    record.shopId = QStringLiteral("42");
    record.word = word;
    record.label = QStringLiteral("Burger");
    return record;
}
