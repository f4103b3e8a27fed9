// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/request_timeout.h"

#include <QtGlobal>
#include <chrono>

// How much a request to the back office or the notification service may take: the
// transfer time-out (no data moving), the deadline for the whole request, and the
// largest answer body read. A server that is broken or hostile can then hold neither
// a request nor the memory of the kitchen PC for longer or more than that.
struct RequestLimits
{
    // Far more than any list the back office sends, and little enough for any PC.
    static constexpr qint64 defaultMaxAnswerBytes = qint64(64) * 1024 * 1024;

    std::chrono::milliseconds transferTimeout = std::chrono::seconds(RequestTimeout::defaultSeconds);
    std::chrono::milliseconds deadline = transferTimeout * RequestTimeout::deadlineFactor;
    qint64 maxAnswerBytes = defaultMaxAnswerBytes;

    // The limits of the settings' time-out: its deadline, the default cap.
    static RequestLimits forTimeoutSeconds(int seconds)
    {
        RequestLimits limits;
        limits.transferTimeout = std::chrono::seconds(seconds);
        limits.deadline = limits.transferTimeout * RequestTimeout::deadlineFactor;
        return limits;
    }
};
