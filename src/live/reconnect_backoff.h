// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// The waits between reconnection attempts: exponential, randomised and capped,
// counted from the last successful connection.
class ReconnectBackoff
{
public:
    // Returns a number in [0, 1).
    using RandomSource = std::function<double()>;

    ReconnectBackoff(int firstDelay, int maxDelay, double randomizationFactor, RandomSource random = {});

    // The wait in milliseconds before the next attempt; each call counts one attempt.
    int nextDelay();
    // Starts again from the first delay, after a successful connection.
    void reset();
    int attempts() const { return m_attempts; }

private:
    int m_firstDelay;
    int m_maxDelay;
    double m_randomizationFactor;
    RandomSource m_random;
    int m_attempts = 0;
};
