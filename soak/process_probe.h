// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// What this process holds right now, read from /proc/self.
struct ProcessProbe
{
    qint64 rssKb = -1;
    int fds = -1;
    int sockets = -1;

    static ProcessProbe read();
};
