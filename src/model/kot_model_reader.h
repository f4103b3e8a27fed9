// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/kot_model.h"

#include <QByteArray>
#include <functional>
#include <optional>

// Reads a ticket-list answer's JSON bytes straight into records, without building a
// JSON document first: about twice as quick, which a list of a thousand tickets on
// every new order makes worth it.
//
// It reads only what it can read exactly as the general road (QJsonDocument, then
// KotModel::fromJson) does, and gives up on anything else: malformed JSON, a value of
// an unexpected type, a key given twice, surrogate escapes, numbers other than plain
// integers where one is read, very deep nesting. The caller then takes the general
// road, which reads or refuses with its own words.
namespace KotModelReader {

// `body` must be valid UTF-8.
std::optional<KotModel> read(const QByteArray &body);

// Reads as read() does, but hands every ticket to `each` as soon as it is read, in list
// order, and keeps none: the model's list is left empty (absent when the answer has
// none). When it gives up, what `each` was handed is not the answer's.
std::optional<KotModel> read(const QByteArray &body, const std::function<void(OrderList &&ticket)> &each);

} // namespace KotModelReader
