// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <optional>

// One Socket.IO packet as carried in an Engine.IO message:
// <type>[<attachments>-][<namespace>,][<ack id>][<JSON>]
struct SocketIoPacket
{
    enum class Type {
        Connect = 0,
        Disconnect = 1,
        Event = 2,
        Ack = 3,
        ConnectError = 4,
        BinaryEvent = 5,
        BinaryAck = 6,
    };

    Type type = Type::Connect;
    int attachments = 0; // binary frames that follow; only binary packets have them
    QString namespaceName = QStringLiteral("/");
    std::optional<qint64> ackId;
    std::optional<QJsonValue> data; // absent when the packet carries no JSON

    // Reads one packet; on failure returns nothing and says why in `error`.
    static std::optional<SocketIoPacket> decode(QStringView text, QString *error);

    // For an event: its name, the first element of the data.
    QString eventName() const;
};
