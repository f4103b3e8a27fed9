// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/status_choices.h"

// Builds an item's status choices from its current status and order type. forItem() picks one of
// two lists, and both end in the word finalWord() derives, so isFinalWord() has to recognise each
// word finalWord() can return.
QStringList StatusChoices::initialiseStatusList(const std::optional<QString> &orderType)
{
    return {QStringLiteral("Pending"), QStringLiteral("Ready"), finalWord(orderType)};
}

QStringList StatusChoices::initialiseSecondStatusList(const std::optional<QString> &orderType)
{
    return {QStringLiteral("Ready"), finalWord(orderType)};
}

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

QString StatusChoices::finalWord(const std::optional<QString> &orderType)
{
    // Only the case is evened out: "Take Away" matches, while a type with extra spaces or an
    // unknown one falls through to "Served".
    const QString type = orderType.value_or(QString()).toLower();
    if (type == QLatin1String("home delivery"))
        return QStringLiteral("Delivered");
    if (type == QLatin1String("take away"))
        return QStringLiteral("Picked Up");
    return QStringLiteral("Served");
}
