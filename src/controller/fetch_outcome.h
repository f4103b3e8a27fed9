// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// How an operation of the controllers ended, for whoever needs to know (tests,
// progress indicators); views of the lists don't need it.
namespace Settled {
Q_NAMESPACE

enum class Outcome {
    Applied, // the answer was taken in (changes: stored, the notification sent on)
    Failed,  // no usable answer, or nothing to send; state as the failure left it
    Stale,   // a newer request had already been answered or asked for; dropped
};
Q_ENUM_NS(Outcome)

} // namespace Settled
