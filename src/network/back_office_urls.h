// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/service_addresses.h"

#include <QString>

// Every address the order feed and the login send to, built as exact text on the
// services' base addresses: fixed paths and keys in a fixed order, each value
// percent-encoded (see encodeValue).
class BackOfficeUrls
{
public:
    explicit BackOfficeUrls(ServiceAddresses addresses = {});

    const ServiceAddresses &addresses() const { return m_addresses; }

    // UTF-8, with only A–Z a–z 0–9 - . _ ~ left as they are, so that "&", "=", "+",
    // "#", "%", "/", ":" and blanks in a value can never change the query's shape.
    // An empty value gives the empty text ("key=" stays in the URL).
    static QString encodeValue(const QString &value);

    // GET: the tickets of one status ("0", "1", "3", "4").
    QString ordersByStatus(const QString &shopId, const QString &statusId) const;
    // GET: the fully cancelled tickets (status 5); no status id is sent.
    QString cancelledOrders(const QString &shopId) const;
    // GET: the shop's live tickets. The query starts with an empty parameter ("?&shop_id=").
    QString liveOrders(const QString &shopId) const;
    // Status 5 goes to cancelledOrders, every other id (read as a number) to ordersByStatus.
    QString ordersForStatus(const QString &shopId, const QString &statusId) const;
    // POST: one item's status (itemId set) or a whole ticket's stage (itemId empty).
    QString updateOrder(const QString &kotId, const QString &orderId, const QString &itemId, int statusCode,
                        const QString &shopId) const;
    // GET: a ticket's end time.
    QString updateEndTime(const QString &orderId, const QString &kotId, const QString &shopId,
                          const QString &endTime) const;
    // GET: the login. "device_id" stands bare, without "=".
    QString login(const QString &email, const QString &password, const QString &loginTime) const;
    // GET: the shop's kitchen terminals.
    QString terminalList(const QString &shopId) const;
    // POST: the order-notification service.
    QString orderNotification() const;

private:
    QString backOffice(const char *pathAndFirstKey) const;

    ServiceAddresses m_addresses;
};
