// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Readings of this process from /proc.
namespace ProcStats {
// utime + stime so far, in seconds.
double cpuSeconds();
// Resident set (VmRSS) in kB.
qint64 residentKb();
// CPU time of the calling thread, in nanoseconds.
qint64 threadCpuNs();
// CLOCK_MONOTONIC now, in nanoseconds (the clock QElapsedTimer reads).
qint64 monotonicNs();
} // namespace ProcStats
