// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/status_choices.h"

#include "utils/app_utils.h"

// Gives the statuses an item can be set to, in working order and ending with the word
// AppUtils::getStatus() returns for the order type; forItem() picks the list that fits the item's
// present status.
QStringList StatusChoices::initialiseStatusList(const std::optional<QString> &orderType)
{
    return {QStringLiteral("Pending"), QStringLiteral("Ready"), AppUtils::getStatus(orderType)};
}

QStringList StatusChoices::initialiseSecondStatusList(const std::optional<QString> &orderType)
{
    return {QStringLiteral("Ready"), AppUtils::getStatus(orderType)};
}

// An item already "Ready" is not offered "Pending" again; any other text, even "ready", gets all
// three.
QStringList StatusChoices::forItem(const QString &itemStatus, const std::optional<QString> &orderType)
{
    return itemStatus == QLatin1String("Ready") ? initialiseSecondStatusList(orderType)
                                                : initialiseStatusList(orderType);
}

bool StatusChoices::isFinalWord(const QString &status)
{
    return status == QLatin1String("Served") || status == QLatin1String("Picked Up")
           || status == QLatin1String("Delivered");
}
