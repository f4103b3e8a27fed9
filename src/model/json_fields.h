#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// Strict readers for the fields of a decoded JSON object. An absent key and a JSON
// null both give an empty optional; a value of any other type than the one asked
// for throws JsonTypeError naming the key. Nothing is converted, trimmed or parsed.
namespace JsonFields {

std::optional<QString> text(const QJsonObject &object, const QString &key);
std::optional<bool> boolean(const QJsonObject &object, const QString &key);
// Only a number written as an integer counts (200, not 200.0 or 2e2).
std::optional<qint64> integer(const QJsonObject &object, const QString &key);
std::optional<QJsonObject> object(const QJsonObject &object, const QString &key);
std::optional<QJsonArray> array(const QJsonObject &object, const QString &key);

// Element `index` of the array held under `key`, which must be an object.
QJsonObject elementObject(const QJsonArray &array, qsizetype index, const QString &key);

// The value to write for a field: JSON null when the field is empty.
template <typename T>
QJsonValue orNull(const std::optional<T> &field)
{
    return field ? QJsonValue(*field) : QJsonValue(QJsonValue::Null);
}

} // namespace JsonFields
