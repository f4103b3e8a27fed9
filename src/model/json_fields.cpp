// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/json_fields.h"

#include "model/json_type_error.h"

#include <QJsonValue>
#include <QVariant>

namespace JsonFields {

namespace {

QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("undefined");
}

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
    return found.value();
}

} // namespace

std::optional<QString> text(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        wrongType(key, QStringLiteral("a string"), *value);
    return value->toString();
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
    if (!value)
        return std::nullopt;
    if (!value->isArray())
        wrongType(key, QStringLiteral("an array"), *value);
    return value->toArray();
}

QJsonObject elementObject(const QJsonArray &array, qsizetype index, QLatin1StringView key)
{
    const QJsonValue value = array.at(index);
    if (!value.isObject()) {
        throw JsonTypeError(
            QStringLiteral("element %1 of \"%2\" must be an object, not %3").arg(index).arg(key, typeName(value)));
    }
    return value.toObject();
}

} // namespace JsonFields
