// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/engine_io_handshake.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <limits>

namespace {
// A positive whole number of milliseconds that a timer can hold.
std::optional<int> readDuration(const QJsonObject &object, const QString &key)
{
    // A missing key gives an undefined value, which fails the number test just as a string such as
    // "25000" does.
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Half of int's range is the ceiling so that the sum of interval and timeout still fits an
    // int: 2 × 1073741823 = 2147483646. The range is tested before the cast to qint64, which would
    // be undefined for huge values; the cast then exposes fractions, so 25000.5 is refused.
    if (!(number > 0) || number > std::numeric_limits<int>::max() / 2 || number != static_cast<qint64>(number))
        return std::nullopt;
    return static_cast<int>(number);
}
} // namespace

// `error` must point to a string; it is written only on failure.
std::optional<EngineIoHandshake> EngineIoHandshake::parse(QStringView json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("the open packet is not a JSON object");
        return std::nullopt;
    }
    const QJsonObject object = document.object();

    EngineIoHandshake handshake;
    // A missing sid is no failure; it leaves the string empty.
    handshake.sid = object.value(QStringLiteral("sid")).toString();
    const std::optional<int> interval = readDuration(object, QStringLiteral("pingInterval"));
    const std::optional<int> timeout = readDuration(object, QStringLiteral("pingTimeout"));
    if (!interval || !timeout) {
        *error = QStringLiteral("the open packet has no usable pingInterval and pingTimeout");
        return std::nullopt;
    }
    handshake.pingInterval = *interval;
    handshake.pingTimeout = *timeout;
    const QJsonValue maxPayload = object.value(QStringLiteral("maxPayload"));
    // A limit past what qint64 holds (1e300) is no limit; converting it would be undefined.
    const double limit = maxPayload.toDouble();
    // The comparison is strict because qint64's maximum rounds up to 2^63 as a double, one past
    // what fits. A missing or unusable limit leaves the default 0.
    if (maxPayload.isDouble() && limit > 0 && limit < double(std::numeric_limits<qint64>::max()))
        handshake.maxPayload = static_cast<qint64>(limit);
    return handshake;
}
