// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/back_office_urls.h"

#include "settings/service_addresses.h"

#include <QUrl>

namespace BackOfficeUrls {

namespace {
// Builds addresses by joining a base, a fixed path and percent-encoded values into plain text,
// which ApiService later parses strictly. The bases are read from ServiceAddresses::current() on
// each call, so an address keeps the base in force when it was built. The literal given to
// backOffice() runs up to and including the first "key=", so the first value follows directly and
// later keys bring their own "&".
QString backOffice(const char *pathAndFirstKey)
{
    return ServiceAddresses::current().backOffice + QLatin1String(pathAndFirstKey);
}
} // namespace

QString encodeValue(const QString &value)
{
    // Percent-encoded output is pure ASCII, so Latin-1 loses nothing: "a b&c" gives "a%20b%26c".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString ordersByStatus(const QString &shopId, const QString &statusId)
{
    return backOffice("/api/MenuMaster/GetPoskotOrderByStatus?shop_id=") + encodeValue(shopId)
           + QLatin1String("&status_id=") + encodeValue(statusId);
}

QString cancelledOrders(const QString &shopId)
{
    return backOffice("/api/MenuMaster/GetCancelledPosKot?shop_id=") + encodeValue(shopId);
}

QString liveOrders(const QString &shopId)
{
    return backOffice("/api/MenuMaster/GetPoskotForShop?&shop_id=") + encodeValue(shopId);
}

QString ordersForStatus(const QString &shopId, const QString &statusId)
{
    bool isNumber = false;
    const int status = statusId.toInt(&isNumber);
    // Compared as a number, so "05" also means cancelled; text that is no number goes to
    // ordersByStatus as it stands.
    return isNumber && status == 5 ? cancelledOrders(shopId) : ordersByStatus(shopId, statusId);
}

QString updateOrder(const QString &kotId, const QString &orderId, const QString &itemId, int statusCode,
                    const QString &shopId)
{
    // An empty itemId still sends its key, as "&item_id=&item_status=", which marks a change to
    // the whole ticket.
    return backOffice("/api/MenuMaster/updatePoskotOrder?kot_id=") + encodeValue(kotId) + QLatin1String("&order_id=")
           + encodeValue(orderId) + QLatin1String("&item_id=") + encodeValue(itemId) + QLatin1String("&item_status=")
           + encodeValue(QString::number(statusCode)) + QLatin1String("&shop_id=") + encodeValue(shopId);
}

QString updateEndTime(const QString &orderId, const QString &kotId, const QString &shopId, const QString &endTime)
{
    return backOffice("/api/MenuMaster/updatePoskotEndTime?order_id=") + encodeValue(orderId)
           + QLatin1String("&kot_id=") + encodeValue(kotId) + QLatin1String("&shop_id=") + encodeValue(shopId)
           + QLatin1String("&end_time=") + encodeValue(endTime);
}

QString login(const QString &email, const QString &password, const QString &loginTime)
{
    // ApiService::loginUser names "pwd" as the key to redact, so the two must change together. The
    // blank and colons of the time are encoded: "10:29" goes out as "10%3A29".
    return backOffice("/api/UserMaster/AdminUserPOSLogin?email_id=") + encodeValue(email) + QLatin1String("&pwd=")
           + encodeValue(password) + QLatin1String("&device_type=") + encodeValue(QStringLiteral("2"))
           + QLatin1String("&device_id&login_datetime=") + encodeValue(loginTime);
}

QString terminalList(const QString &shopId)
{
    return backOffice("/api/KdsTerminalsSetting/GetAllTerminalListKDSForShop?shop_id=") + encodeValue(shopId);
}

QString orderNotification()
{
    return ServiceAddresses::current().notify + QLatin1String("/api/v1/order");
}

} // namespace BackOfficeUrls
