// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ordered_json_object.h"
#include "model/section_data.h"
#include "status/ticket_status.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// One kitchen order ticket (KOT). Tickets are shared, never copied: the same record
// can sit in a model's ticket list and in one of the controller's lists at once, so
// an edit made through one is seen through the other (see TicketList).
class OrderList
{
public:
    std::optional<QString> orderId;
    std::optional<QString> posUserName;
    std::optional<QString> orderType;
    std::optional<QString> tableNo;
    // Prefix, "-", ticket number, optionally more "-" parts (KOT-12, K-12-3).
    std::optional<QString> kotId;
    std::optional<QString> kotStartTime;
    std::optional<QString> kotEndTime;
    // "Cancelled", in any case, marks a fully cancelled ticket.
    std::optional<QString> kotStatus;
    std::optional<QList<SectionData>> sectionData;
    // Comma-separated category ids; read but never written back.
    std::optional<QString> categoryIds;

    // Working fields, not in the JSON; every read starts them afresh.
    // Seconds since the start time; the controller's timers add one per second.
    qint64 elapsedSeconds = 0;
    // Once true, the timers leave this ticket alone.
    bool isTimerStopped = false;
    // The ticket's stage on this screen: Pending, then Complete, then Finish.
    TicketStage stage = TicketStage::Pending;

    // The item at `item` of section `section` (indexes into the ticket's own lists), or
    // null where the ticket has none.
    const ItemList *itemAt(int section, int item) const;

    static OrderList fromJson(const QJsonObject &json);
    // Keys in the back office's order; "category_ids" and the working fields are left
    // out, and so is "sectionData" when there is no list.
    OrderedJsonObject toJson() const;
};

// A list of shared tickets.
using TicketList = QList<std::shared_ptr<OrderList>>;
