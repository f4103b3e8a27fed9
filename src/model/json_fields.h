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

// The fields of one object that a record reads, found in one pass over the object's
// keys: a lookup by key is a binary search of text comparisons, and a list of a
// thousand tickets asks for tens of thousands of fields. Reading a field checks its
// type as the functions above do; fields are read in the record's own order, so the
// first wrong type named is the same. The object must outlive its fields.
class Fields
{
public:
    static constexpr int maxFields = 16;

    Fields(const QJsonObject &object, std::initializer_list<QLatin1StringView> keys);

    std::optional<QString> text(int field) const;
    std::optional<QJsonArray> array(int field) const;

private:
    const QJsonValueConstRef *present(int field) const;

    QLatin1StringView m_keys[maxFields];
    std::optional<QJsonValueConstRef> m_values[maxFields];
};

// The value to write for a field: JSON null when the field is empty.
template <typename T>
QJsonValue orNull(const std::optional<T> &field)
{
    return field ? QJsonValue(*field) : QJsonValue(QJsonValue::Null);
}

} // namespace JsonFields
