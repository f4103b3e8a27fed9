// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/socket_io_packet.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// Ack ids and attachment counts longer than this are not numbers a peer would send.
constexpr qsizetype kMaxDigits = 15;

// Turns the text of one Socket.IO packet into a SocketIoPacket, or into a reason for refusing it.
// decode moves an index from left to right over the type digit, attachment count, namespace, ack
// id and JSON, so the order of its steps is the grammar itself. The helpers split the work:
// countDigits measures numbers, parseJsonValue reads the payload, and checkData then judges
// whether that payload suits the type. No state is kept between calls.
QString describeChar(QChar c)
{
    if (c.isPrint())
        return QStringLiteral("\"%1\"").arg(c);
    // A control character would garble a log line, so its code is shown instead: a line feed
    // becomes U+000a.
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
}

qsizetype countDigits(QStringView text, qsizetype from)
{
    qsizetype end = from;
    // Only ASCII digits count here, whereas QChar::isDigit would also take those of other scripts.
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    return end - from;
}

// Any JSON value, not only the objects and arrays that QJsonDocument reads on its own.
std::optional<QJsonValue> parseJsonValue(QStringView text)
{
    QJsonParseError parseError;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &parseError);
    // The added brackets let a bare value parse; the size check then refuses text such as 1,2,
    // which would otherwise pass as two elements, and blank text, which gives none.
    if (parseError.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

bool isValidEventData(const QJsonValue &data)
{
    return data.isArray() && !data.toArray().isEmpty() && data.toArray().first().isString();
}

QString checkData(SocketIoPacket::Type type, const std::optional<QJsonValue> &data)
{
    using Type = SocketIoPacket::Type;
    switch (type) {
    case Type::Connect:
        return !data || data->isObject() ? QString() : QStringLiteral("a CONNECT payload that is not an object");
    case Type::Disconnect: return !data ? QString() : QStringLiteral("a DISCONNECT with a payload");
    case Type::ConnectError:
        return data && (data->isObject() || data->isString()) ? QString()
                                                              : QStringLiteral("a CONNECT_ERROR without a reason");
    case Type::Event:
    case Type::BinaryEvent:
        return data && isValidEventData(*data) ? QString() : QStringLiteral("an event without a name");
    case Type::Ack:
    case Type::BinaryAck:
        return data && data->isArray() ? QString() : QStringLiteral("an ACK whose payload is not an array");
    }
    return QString();
}
} // namespace

std::optional<SocketIoPacket> SocketIoPacket::decode(QStringView text, QString *error)
{
    if (text.isEmpty()) {
        *error = QStringLiteral("an empty Socket.IO packet");
        return std::nullopt;
    }
    const QChar typeChar = text[0];
    if (typeChar < u'0' || typeChar > u'6') {
        *error = QStringLiteral("unknown Socket.IO packet type %1").arg(describeChar(typeChar));
        return std::nullopt;
    }

    // For example, 51-/kot,7["a"] gives type 5, one attachment, namespace /kot, ack id 7 and the
    // data ["a"].
    SocketIoPacket packet;
    packet.type = static_cast<Type>(typeChar.unicode() - u'0');
    qsizetype at = 1;

    if (packet.type == Type::BinaryEvent || packet.type == Type::BinaryAck) {
        const qsizetype digits = countDigits(text, at);
        // The bound is tested before text[at + digits] is read, since the digits may run to the
        // end of the text.
        if (digits == 0 || digits > kMaxDigits || at + digits >= text.size() || text[at + digits] != u'-') {
            *error = QStringLiteral("a binary packet without an attachment count");
            return std::nullopt;
        }
        packet.attachments = text.mid(at, digits).toInt();
        at += digits + 1;
    }

    if (at < text.size() && text[at] == u'/') {
        const qsizetype comma = text.indexOf(u',', at);
        const qsizetype end = comma < 0 ? text.size() : comma;
        packet.namespaceName = text.mid(at, end - at).toString();
        at = comma < 0 ? end : comma + 1;
    }

    // Digits here are taken as the ack id and not as payload: 212 is an event with id 12 and no
    // data, which checkData refuses.
    const qsizetype ackDigits = countDigits(text, at);
    if (ackDigits > kMaxDigits) {
        *error = QStringLiteral("an ack id too long to be one");
        return std::nullopt;
    }
    if (ackDigits > 0) {
        // At most fifteen digits get this far, and they fit a qint64 with room to spare.
        packet.ackId = text.mid(at, ackDigits).toLongLong();
        at += ackDigits;
    }

    if (at < text.size()) {
        packet.data = parseJsonValue(text.mid(at));
        if (!packet.data) {
            *error = QStringLiteral("a payload that is not JSON");
            return std::nullopt;
        }
    }

    const QString dataError = checkData(packet.type, packet.data);
    if (!dataError.isEmpty()) {
        *error = dataError;
        return std::nullopt;
    }
    return packet;
}

QString SocketIoPacket::eventName() const
{
    return data ? data->toArray().first().toString() : QString();
}
