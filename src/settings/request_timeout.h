// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// How long a request to the back office or the notification service may go without
// any data moving before it is given up: without a limit, a server that accepts and
// never answers would keep a spinner turning, or a request and its socket open,
// forever.
class RequestTimeout
{
public:
    static constexpr int defaultSeconds = 15;
    // An hour without a byte is no longer waiting; it also keeps the value well
    // inside what the network layer takes in milliseconds.
    static constexpr int maxSeconds = 3600;

    // However its data trickles in, a whole request must be over within this many
    // time-outs: a server that sends a byte now and then never trips the time-out
    // itself, and would otherwise hold a request (and whoever waits on it) for ever.
    static constexpr int deadlineFactor = 4;
};
