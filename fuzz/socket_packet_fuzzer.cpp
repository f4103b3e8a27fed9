// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the live link's readers, as one Engine.IO text frame.
//
// The input is read as UTF-8 (as the web socket hands text frames over) and its first
// character picks the reader, so that the corpus files read like real frames:
//  - '0' (an open packet): the rest goes to EngineIoHandshake::parse;
//  - anything else: the rest goes to SocketIoPacket::decode (a real message frame
//    starts with '4'; any other first character is treated the same so that no
//    input is wasted).
//
// Besides the sanitizers' checks it asserts what the client relies on: a refusal
// says why; a handshake has timings a timer can hold, also added together; a packet
// holds the data its type promises (an event's name is there), and written out again
// in the wire form it decodes to the same packet.
#include "live/engine_io_handshake.h"
#include "live/socket_io_packet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkHandshake(QStringView json)
{
    QString error;
    const std::optional<EngineIoHandshake> handshake = EngineIoHandshake::parse(json, &error);
    if (!handshake) {
        require(!error.isEmpty());
        return;
    }
    require(handshake->pingInterval > 0 && handshake->pingTimeout > 0);
    // The client arms one timer with the sum of both.
    require(qint64(handshake->pingInterval) + handshake->pingTimeout <= std::numeric_limits<int>::max());
    require(handshake->maxPayload >= 0);
}

QString jsonText(const QJsonValue &value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// The wire form, written the way a peer writes it.
QString encode(const SocketIoPacket &packet)
{
    QString text = QString::number(int(packet.type));
    if (packet.type == SocketIoPacket::Type::BinaryEvent || packet.type == SocketIoPacket::Type::BinaryAck)
        text += QString::number(packet.attachments) + QLatin1Char('-');
    if (packet.namespaceName != QLatin1String("/"))
        text += packet.namespaceName + QLatin1Char(',');
    if (packet.ackId)
        text += QString::number(*packet.ackId);
    if (packet.data)
        text += jsonText(*packet.data);
    return text;
}

void checkPacket(QStringView text)
{
    using Type = SocketIoPacket::Type;
    QString error;
    const std::optional<SocketIoPacket> packet = SocketIoPacket::decode(text, &error);
    if (!packet) {
        require(!error.isEmpty());
        return;
    }
    require(int(packet->type) >= 0 && int(packet->type) <= 6);
    require(packet->attachments >= 0);
    require(packet->namespaceName.startsWith(QLatin1Char('/')) && !packet->namespaceName.contains(QLatin1Char(',')));
    require(!packet->ackId || *packet->ackId >= 0);
    switch (packet->type) {
    case Type::Event:
    case Type::BinaryEvent:
        // The client takes the name and the arguments without looking again.
        require(packet->data && packet->data->isArray() && packet->data->toArray().first().isString());
        require(packet->eventName() == packet->data->toArray().first().toString());
        break;
    case Type::Ack:
    case Type::BinaryAck: require(packet->data && packet->data->isArray()); break;
    case Type::Disconnect: require(!packet->data); break;
    case Type::Connect:
    case Type::ConnectError: break;
    }

    const QString written = encode(*packet);
    QString againError;
    const std::optional<SocketIoPacket> again = SocketIoPacket::decode(written, &againError);
    require(again.has_value());
    require(again->type == packet->type && again->attachments == packet->attachments);
    require(again->namespaceName == packet->namespaceName && again->ackId == packet->ackId);
    require(again->data == packet->data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString frame = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (frame.isEmpty())
        return 0;
    if (frame.front() == QLatin1Char('0'))
        checkHandshake(QStringView(frame).mid(1));
    else
        checkPacket(QStringView(frame).mid(1));
    return 0;
}
