// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/back_office_urls.h"

#include <QUrl>

BackOfficeUrls::BackOfficeUrls(ServiceAddresses addresses)
    : m_addresses(std::move(addresses))
{
}

QString BackOfficeUrls::backOffice(const char *pathAndFirstKey) const
{
    return m_addresses.backOffice + QLatin1String(pathAndFirstKey);
}

QString BackOfficeUrls::encodeValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString BackOfficeUrls::ordersByStatus(const QString &shopId, const QString &statusId) const
{
    return backOffice("/api/MenuMaster/GetPoskotOrderByStatus?shop_id=") + encodeValue(shopId)
           + QLatin1String("&status_id=") + encodeValue(statusId);
}

QString BackOfficeUrls::cancelledOrders(const QString &shopId) const
{
    return backOffice("/api/MenuMaster/GetCancelledPosKot?shop_id=") + encodeValue(shopId);
}

QString BackOfficeUrls::liveOrders(const QString &shopId) const
{
    return backOffice("/api/MenuMaster/GetPoskotForShop?&shop_id=") + encodeValue(shopId);
}

QString BackOfficeUrls::ordersForStatus(const QString &shopId, const QString &statusId) const
{
    bool isNumber = false;
    const int status = statusId.toInt(&isNumber);
    return isNumber && status == 5 ? cancelledOrders(shopId) : ordersByStatus(shopId, statusId);
}

QString BackOfficeUrls::updateOrder(const QString &kotId, const QString &orderId, const QString &itemId, int statusCode,
                                    const QString &shopId) const
{
    return backOffice("/api/MenuMaster/updatePoskotOrder?kot_id=") + encodeValue(kotId) + QLatin1String("&order_id=")
           + encodeValue(orderId) + QLatin1String("&item_id=") + encodeValue(itemId) + QLatin1String("&item_status=")
           + encodeValue(QString::number(statusCode)) + QLatin1String("&shop_id=") + encodeValue(shopId);
}

QString BackOfficeUrls::updateEndTime(const QString &orderId, const QString &kotId, const QString &shopId,
                                      const QString &endTime) const
{
    return backOffice("/api/MenuMaster/updatePoskotEndTime?order_id=") + encodeValue(orderId)
           + QLatin1String("&kot_id=") + encodeValue(kotId) + QLatin1String("&shop_id=") + encodeValue(shopId)
           + QLatin1String("&end_time=") + encodeValue(endTime);
}

QString BackOfficeUrls::login(const QString &email, const QString &password, const QString &loginTime) const
{
    return backOffice("/api/UserMaster/AdminUserPOSLogin?email_id=") + encodeValue(email) + QLatin1String("&pwd=")
           + encodeValue(password) + QLatin1String("&device_type=") + encodeValue(QStringLiteral("2"))
           + QLatin1String("&device_id&login_datetime=") + encodeValue(loginTime);
}

QString BackOfficeUrls::terminalList(const QString &shopId) const
{
    return backOffice("/api/KdsTerminalsSetting/GetAllTerminalListKDSForShop?shop_id=") + encodeValue(shopId);
}

QString BackOfficeUrls::orderNotification() const
{
    return m_addresses.notify + QLatin1String("/api/v1/order");
}
