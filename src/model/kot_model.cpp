// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/kot_model.h"

#include "model/json_fields.h"

using namespace Qt::Literals::StringLiterals;

using JsonFields::orNull;

// Reads and writes the answer's envelope and gives access to the ticket list inside it. fromJson
// hands the nested object to Data::fromJson, and toJson mirrors that path; a JsonTypeError from
// either level passes straight to the caller.
KotModel KotModel::fromJson(const QJsonObject &json)
{
    KotModel model;
    model.success = JsonFields::boolean(json, "success"_L1);
    if (const auto data = JsonFields::object(json, "data"_L1))
        model.data = Data::fromJson(*data);
    model.message = JsonFields::text(json, "message"_L1);
    model.responseCode = JsonFields::integer(json, "responseCode"_L1);
    return model;
}

OrderedJsonObject KotModel::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("success"), orNull(success));
    if (data)
        json.insert(QStringLiteral("data"), data->toJson());
    json.insert(QStringLiteral("message"), orNull(message));
    json.insert(QStringLiteral("responseCode"), orNull(responseCode));
    return json;
}

const TicketList *KotModel::tickets() const
{
    // Both levels are optional, so data is tested before orderList is reached.
    return data && data->orderList ? &*data->orderList : nullptr;
}

// The pointer leads into this model and dangles once data or its orderList is reset.
TicketList *KotModel::tickets()
{
    return data && data->orderList ? &*data->orderList : nullptr;
}

qsizetype KotModel::ticketCount() const
{
    const TicketList *list = tickets();
    return list ? list->size() : 0;
}
