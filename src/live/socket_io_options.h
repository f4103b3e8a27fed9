// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Timings of a Socket.IO link. The defaults are the ones the live server expects
// from any client; tests shrink them to keep runs short.
struct SocketIoOptions
{
    // First wait before a reconnection attempt, doubled at each further attempt.
    int reconnectionDelay = 1000;
    // No wait is ever longer than this.
    int reconnectionDelayMax = 5000;
    // Each wait is moved by up to this fraction either way, so that many screens
    // that lost the same server do not all come back in the same instant.
    double randomizationFactor = 0.5;
    // An attempt that is not connected after this long is given up and retried.
    int timeout = 20000;
    // A server's maxPayload limits what it takes, not what it sends: frames of any
    // size up to this many bytes are read; a larger one is dropped, and the link goes on.
    qint64 maxIncomingFrameBytes = 16 * 1024 * 1024;
};
