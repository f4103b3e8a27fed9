// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

// The least room a fingertip needs to hit a control, in logical pixels (at scale 2,
// twice as many of the screen's own). A control drawn smaller keeps its look and
// takes taps from this much room around it.
namespace TouchSize {

constexpr int minimum = 48;

// `drawn` grown to the least a tap needs.
constexpr QSize around(const QSize &drawn)
{
    return drawn.expandedTo(QSize(minimum, minimum));
}

} // namespace TouchSize
