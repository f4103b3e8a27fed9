// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"
#include "model/ordered_json_object.h"

#include <QJsonObject>
#include <optional>

// The payload of a ticket-list answer. An absent or null "order_list" leaves
// `orderList` empty (no list), which the boards tell apart from an empty list.
class Data
{
public:
    std::optional<TicketList> orderList;

    static Data fromJson(const QJsonObject &json);
    // "order_list" is left out when there is no list.
    OrderedJsonObject toJson() const;
};
