// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/json_fields.h"

#include "model/json_type_error.h"

#include <QJsonValue>
#include <QVariant>

namespace JsonFields {

namespace {

// Reads typed values out of JSON objects and throws JsonTypeError when a type does not fit. The
// single-key functions look a key up with present, while Fields collects the wanted values first
// and checks them when they are read; for text and arrays both ways end in textOf and arrayOf, so
// they fail with the same messages. wrongType words the error with the help of typeName.
QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a string");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("undefined");
}

// Leaves by exception in all cases; [[noreturn]] tells the compiler so, and callers need no return
// after it.
[[noreturn]] void wrongType(QLatin1StringView key, const QString &expected, const QJsonValue &value)
{
    throw JsonTypeError(QStringLiteral("\"%1\" must be %2, not %3").arg(key, expected, typeName(value)));
}

// The value under `key`, read in place: no QJsonValue is built for it. Empty when the
// key is absent or the value is null.
std::optional<QJsonValueConstRef> present(const QJsonObject &object, QLatin1StringView key)
{
    const auto found = object.constFind(key);
    if (found == object.constEnd() || found->isNull())
        return std::nullopt;
    // This refers into the object's own storage, so it must be used before the object changes or
    // goes away.
    return found.value();
}

std::optional<QString> textOf(const QJsonValueConstRef &value, QLatin1StringView key)
{
    if (!value.isString())
        wrongType(key, QStringLiteral("a string"), value);
    return value.toString();
}

std::optional<QJsonArray> arrayOf(const QJsonValueConstRef &value, QLatin1StringView key)
{
    if (!value.isArray())
        wrongType(key, QStringLiteral("an array"), value);
    return value.toArray();
}

} // namespace

std::optional<QString> text(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    return value ? textOf(*value, key) : std::nullopt;
}

std::optional<bool> boolean(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isBool())
        wrongType(key, QStringLiteral("a boolean"), *value);
    return value->toBool();
}

std::optional<qint64> integer(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    // The parser keeps integer literals apart from other numbers; only they are integers.
    if (!value->isDouble() || value->toVariant().typeId() != QMetaType::LongLong)
        wrongType(key, QStringLiteral("an integer"), *value);
    return value->toInteger();
}

std::optional<QJsonObject> object(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isObject())
        wrongType(key, QStringLiteral("an object"), *value);
    return value->toObject();
}

std::optional<QJsonArray> array(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    return value ? arrayOf(*value, key) : std::nullopt;
}

// Unlike a field, an element may not be null: for [{}, null] under "order_list", index 1 throws
// with the text: element 1 of "order_list" must be an object, not null.
QJsonObject elementObject(const QJsonArray &array, qsizetype index, QLatin1StringView key)
{
    const QJsonValue value = array.at(index);
    if (!value.isObject()) {
        throw JsonTypeError(
            QStringLiteral("element %1 of \"%2\" must be an object, not %3").arg(index).arg(key, typeName(value)));
    }
    return value.toObject();
}

Fields::Fields(const QJsonObject &object, std::initializer_list<QLatin1StringView> keys)
{
    // A precondition on the caller: m_keys and m_values have maxFields slots, and Q_ASSERT checks
    // nothing in release builds.
    Q_ASSERT(keys.size() <= maxFields);
    std::copy(keys.begin(), keys.end(), m_keys);
    const int count = int(keys.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        for (int field = 0; field < count; ++field) {
            // Slots already filled are passed over without comparing text. With the keys a and b
            // and the object {"b": "x"}, the value lands in slot 1 and slot 0 stays empty. As one
            // object key fills one slot, the requested keys must be distinct.
            if (!m_values[field] && m_keys[field] == key) {
                m_values[field].emplace(it.value());
                break;
            }
        }
    }
}

const QJsonValueConstRef *Fields::present(int field) const
{
    // The constructor stores a JSON null like other values, and here it is turned into nothing.
    // The pointer leads into m_values, so it lives no longer than this Fields.
    const std::optional<QJsonValueConstRef> &value = m_values[field];
    return value && !value->isNull() ? &*value : nullptr;
}

std::optional<QString> Fields::text(int field) const
{
    const QJsonValueConstRef *value = present(field);
    return value ? textOf(*value, m_keys[field]) : std::nullopt;
}

std::optional<QJsonArray> Fields::array(int field) const
{
    const QJsonValueConstRef *value = present(field);
    return value ? arrayOf(*value, m_keys[field]) : std::nullopt;
}

} // namespace JsonFields
