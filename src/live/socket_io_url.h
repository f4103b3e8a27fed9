// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// The WebSocket address of a Socket.IO server for one shop: ws:// or wss:// by the
// base address's scheme, the server's fixed path "/socket.io/" after any base path,
// and the Engine.IO query followed by the percent-encoded shop id.
QUrl socketIoUrl(const QString &baseAddress, const QString &shopId);
