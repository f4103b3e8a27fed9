// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <optional>

// The program's resident memory, as the kernel counts it (VmRSS).
class ResidentMemory
{
public:
    // Read from /proc/self/status now; none where it can't be read.
    static std::optional<qint64> current();
    // In bytes, from the text of a /proc/<pid>/status file; none without a readable VmRSS line.
    static std::optional<qint64> fromStatus(const QByteArray &status);
};
