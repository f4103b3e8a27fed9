// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <optional>

// Strict readers for the fields of a decoded JSON object. An absent key and a JSON
// null both give an empty optional; a value of any other type than the one asked
// for throws JsonTypeError naming the key. Nothing is converted, trimmed or parsed.
//
// Keys are Latin-1 views: the parser keeps ASCII keys as bytes, so a lookup compares
// bytes with bytes and builds no string. A read of a thousand tickets does tens of
// thousands of them.
namespace JsonFields {

std::optional<QString> text(const QJsonObject &object, QLatin1StringView key);
std::optional<bool> boolean(const QJsonObject &object, QLatin1StringView key);
// Only a number written as an integer counts (200, not 200.0 or 2e2).
std::optional<qint64> integer(const QJsonObject &object, QLatin1StringView key);
std::optional<QJsonObject> object(const QJsonObject &object, QLatin1StringView key);
std::optional<QJsonArray> array(const QJsonObject &object, QLatin1StringView key);

// Element `index` of the array held under `key`, which must be an object.
QJsonObject elementObject(const QJsonArray &array, qsizetype index, QLatin1StringView key);

// The value to write for a field: JSON null when the field is empty.
template <typename T>
QJsonValue orNull(const std::optional<T> &field)
{
    return field ? QJsonValue(*field) : QJsonValue(QJsonValue::Null);
}

} // namespace JsonFields
