// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program answers the restaurant's monitoring: nowhere unless a port is
// set, and then on the loopback address unless another one is given, so that a
// kitchen PC shows nothing to the network by default.
struct HealthEndpoint
{
    static constexpr int maxPort = 65535;

    QString address = QStringLiteral("127.0.0.1"); // an IP address
    int port = 0;                                  // 0: no health server

    bool enabled() const { return port > 0; }
};
