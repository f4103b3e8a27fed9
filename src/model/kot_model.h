// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data.h"
#include "model/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The envelope of every ticket-list answer of the back office:
// KotModel → Data → tickets (OrderList) → sections (SectionData) → items (ItemList).
//
// Every field may be empty; a default-made KotModel is the "nothing loaded" value.
// Reading is strict: a value of another JSON type than expected (a number where
// text belongs, an array element that is not an object …) makes fromJson throw
// JsonTypeError, and no partly read record is handed back. Unknown keys are ignored.
class KotModel
{
public:
    std::optional<bool> success;
    std::optional<Data> data;
    std::optional<QString> message;
    std::optional<qint64> responseCode;

    static KotModel fromJson(const QJsonObject &json);
    // Keys "success", "data", "message", "responseCode" in this order; "data" is left
    // out when absent, other empty fields are written as null.
    OrderedJsonObject toJson() const;

    // The ticket list, or nullptr when the answer had no "data" or no "order_list".
    const TicketList *tickets() const;
    TicketList *tickets();
    // How many tickets the answer holds (0 without a list).
    qsizetype ticketCount() const;
};
