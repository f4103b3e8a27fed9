// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/reconnect_backoff.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {
// Past this many doublings every wait is at the cap anyway; stopping the exponent
// here keeps the arithmetic finite however long a server stays away.
constexpr int kMaxDoublings = 30;
} // namespace

ReconnectBackoff::ReconnectBackoff(int firstDelay, int maxDelay, double randomizationFactor, RandomSource random)
    : m_firstDelay(std::max(firstDelay, 0))
    , m_maxDelay(std::max(maxDelay, 0))
    , m_randomizationFactor(std::clamp(randomizationFactor, 0.0, 1.0))
    , m_random(random ? std::move(random) : RandomSource([] { return QRandomGenerator::global()->generateDouble(); }))
{
}

int ReconnectBackoff::nextDelay()
{
    double delay = m_firstDelay * std::ldexp(1.0, std::min(m_attempts, kMaxDoublings));
    ++m_attempts;
    if (m_randomizationFactor > 0) {
        // Uniform in [delay × (1 − factor), delay × (1 + factor)].
        const double spread = m_randomizationFactor * (2.0 * m_random() - 1.0);
        delay *= 1.0 + spread;
    }
    return static_cast<int>(std::clamp(delay, 0.0, static_cast<double>(m_maxDelay)));
}

void ReconnectBackoff::reset()
{
    m_attempts = 0;
}
