// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// How long a change waits before it is sent again: 1 s after the first failure,
// then twice as long after each further one, never more than 60 s; each wait spread
// by up to 20 % either way, so that many changes that failed together don't all come
// back together.
namespace RetryBackoff {

// `failures` is the number of failed attempts so far (1 after the first); `jitter`
// lies in [-1, 1] and picks the spread (-1: 20 % shorter, 1: 20 % longer).
std::chrono::milliseconds delay(int failures, double jitter);

// Whether a failed attempt is worth another: no answer at all (status 0: no
// connection, a broken one, the time-out), 408, 429 and every 5xx, and anything
// else that is neither a success nor a refusal. Any other 4xx is a refusal: sent
// again, it would be refused again.
bool isWorthRetrying(int status);

} // namespace RetryBackoff
