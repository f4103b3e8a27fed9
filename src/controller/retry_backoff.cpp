// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/retry_backoff.h"

#include <QtGlobal>
#include <cmath>

namespace RetryBackoff {

namespace {
constexpr double kFirstSeconds = 1;
constexpr double kLongestSeconds = 60;
constexpr double kSpread = 0.2;
} // namespace

std::chrono::milliseconds delay(int failures, double jitter)
{
    // 2^6 = 64 is already past the cap; larger exponents would only overflow.
    const int doublings = qBound(0, failures - 1, 6);
    // Four failures give 3 doublings, so 8 s; zero or negative counts are clamped to the first
    // wait of 1 s.
    const double seconds = qMin(kFirstSeconds * double(1 << doublings), kLongestSeconds);
    // Applied after the cap, so a capped wait of 60 s comes out between 48 and 72 s.
    const double spread = 1 + kSpread * qBound(-1.0, jitter, 1.0);
    return std::chrono::milliseconds(qRound64(seconds * spread * 1000));
}

bool isWorthRetrying(int status)
{
    if (status >= 400 && status <= 499)
        return status == 408 || status == 429;
    // A 2xx would also get true here, so ask only about attempts that failed.
    return true;
}

} // namespace RetryBackoff
