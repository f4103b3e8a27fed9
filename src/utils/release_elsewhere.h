// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThreadPool>
#include <utility>

// Lets go of `value` on a worker thread (of `pool`). Dropping a list of a thousand
// ticket records frees tens of thousands of strings, milliseconds the screen should not
// wait for; the records go when their last holder lets go, wherever that is, so handing
// a list over is safe as long as nothing else uses this very copy.
template <typename T>
void releaseElsewhere(T &&value, QThreadPool &pool = *QThreadPool::globalInstance())
{
    pool.start([held = std::forward<T>(value)]() mutable { T gone = std::move(held); });
}
