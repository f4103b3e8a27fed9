// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The choices of an item's status selector on the live board. A ready item cannot
// go back to "Pending"; the last choice is the ticket's final status word.
class StatusChoices
{
public:
    // "Pending", "Ready", final status word.
    static QStringList initialiseStatusList(const std::optional<QString> &orderType);
    // "Ready", final status word.
    static QStringList initialiseSecondStatusList(const std::optional<QString> &orderType);
    // The choices for an item of this status ("Cancelled" items have no selector).
    static QStringList forItem(const QString &itemStatus, const std::optional<QString> &orderType);
    // The word an item ends with once it leaves the kitchen, by the ticket's order type
    // (compared in lower case, absent as empty): "Delivered" for home delivery,
    // "Picked Up" for take away, otherwise "Served".
    static QString finalWord(const std::optional<QString> &orderType);
    // "Served", "Picked Up" or "Delivered": the item leaves the kitchen.
    static bool isFinalWord(const QString &status);
};
