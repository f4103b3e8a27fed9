// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Every address the order feed and the login send to, built as exact text: fixed
// paths and keys in a fixed order, each value percent-encoded (see encodeValue).
// The back-office and notification bases come from ServiceAddresses::current().
namespace BackOfficeUrls {

// UTF-8, with only A–Z a–z 0–9 - . _ ~ left as they are, so that "&", "=", "+",
// "#", "%", "/", ":" and blanks in a value can never change the query's shape.
// An empty value gives the empty text ("key=" stays in the URL).
QString encodeValue(const QString &value);

// GET: the tickets of one status ("0", "1", "3", "4").
QString ordersByStatus(const QString &shopId, const QString &statusId);
// GET: the fully cancelled tickets (status 5); no status id is sent.
QString cancelledOrders(const QString &shopId);
// GET: the shop's live tickets. The query starts with an empty parameter ("?&shop_id=").
QString liveOrders(const QString &shopId);
// Status 5 goes to cancelledOrders, every other id (read as a number) to ordersByStatus.
QString ordersForStatus(const QString &shopId, const QString &statusId);
// POST: one item's status (itemId set) or a whole ticket's stage (itemId empty).
QString updateOrder(const QString &kotId, const QString &orderId, const QString &itemId, int statusCode,
                    const QString &shopId);
// GET: a ticket's end time.
QString updateEndTime(const QString &orderId, const QString &kotId, const QString &shopId, const QString &endTime);
// GET: the login. "device_id" stands bare, without "=".
QString login(const QString &email, const QString &password, const QString &loginTime);
// GET: the shop's kitchen terminals.
QString terminalList(const QString &shopId);
// POST: the order-notification service.
QString orderNotification();

} // namespace BackOfficeUrls
