// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// What the server says in its Engine.IO open packet: the session and how the
// link is kept alive.
struct EngineIoHandshake
{
    QString sid;
    int pingInterval = 0; // ms between the server's pings
    int pingTimeout = 0;  // ms the server allows on top of pingInterval
    // The largest frame in bytes that the server takes in; 0 when it names no limit.
    // It says nothing about what the server sends.
    qint64 maxPayload = 0;

    // Reads the JSON that follows the packet type "0"; on failure returns nothing
    // and says why in `error`.
    static std::optional<EngineIoHandshake> parse(QStringView json, QString *error);
};
