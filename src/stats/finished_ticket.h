// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// What the statistics and the served CSV read of a finished ticket, and all that a
// day's list of them keeps: a few texts and the two times, read once. The sections
// and items are not kept, so that thousands of finished tickets cost a few hundred
// bytes each rather than their whole records; and the statistics sort, group and
// count the same tickets many times over, where reading a time text is by far the
// slowest step.
class FinishedTicket
{
public:
    explicit FinishedTicket(const OrderList &ticket);

    // The ticket's texts; an absent one reads as empty.
    const QString &kotId() const { return m_kotId; }
    const QString &orderId() const { return m_orderId; }
    const QString &orderType() const { return m_orderType; }
    const QString &tableNo() const { return m_tableNo; }
    const QString &posUserName() const { return m_posUserName; }
    // "category_ids", which the terminal's categories are matched against.
    const std::optional<QString> &categoryIds() const { return m_categoryIds; }

    const std::optional<QDateTime> &start() const { return m_start; }
    const std::optional<QDateTime> &end() const { return m_end; }
    // A time text as it came, where it can't be read (empty where it can, or where
    // there was none): an export writes it as it came.
    const QString &unreadStart() const { return m_unreadStart; }
    const QString &unreadEnd() const { return m_unreadEnd; }

    // The service day the ticket counts for: the local date of its end time. None
    // when the end time can't be read.
    const std::optional<QDate> &day() const { return m_day; }
    // The local hour (0–23) of the end time; -1 without one.
    int hour() const { return m_hour; }
    // The end as an absolute instant, for ordering (0 without an end time).
    qint64 endMsecs() const { return m_endMsecs; }

    // How long the ticket took, exactly as the served board counts it: whole seconds
    // from start to end plus 2, so that a figure and the ticket's card agree. None
    // when either time can't be read or the end lies before the start.
    std::optional<qint64> seconds() const { return m_seconds; }

private:
    QString m_kotId;
    QString m_orderId;
    QString m_orderType;
    QString m_tableNo;
    QString m_posUserName;
    std::optional<QString> m_categoryIds;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    QString m_unreadStart;
    QString m_unreadEnd;
    std::optional<QDate> m_day;
    std::optional<qint64> m_seconds;
    qint64 m_endMsecs = 0;
    int m_hour = -1;
};
