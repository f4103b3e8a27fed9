// SPDX-License-Identifier: GPL-3.0-or-later
#include "health/resident_memory.h"

#include <QFile>
#include <limits>

// Takes the kernel's own status text for this process, finds the VmRSS line and turns its figure
// into bytes; a failed open or an unusable line gives an empty optional, so that it can't be taken
// for a size of zero.
std::optional<qint64> ResidentMemory::current()
{
    // A file of the kernel's, a few hundred bytes: reading it costs microseconds.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromStatus(status.read(16 * 1024));
}

std::optional<qint64> ResidentMemory::fromStatus(const QByteArray &status)
{
    for (const QByteArray &line : status.split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        // "VmRSS:	   12345 kB"
        const QList<QByteArray> words = line.mid(6).simplified().split(' ');
        if (words.size() != 2 || words.at(1) != "kB")
            return std::nullopt;
        bool ok = false;
        const qint64 kib = words.at(0).toLongLong(&ok);
        // Tested before the multiplication below, because a signed overflow there would be
        // undefined.
        if (!ok || kib < 0 || kib > std::numeric_limits<qint64>::max() / 1024)
            return std::nullopt;
        return kib * 1024;
    }
    return std::nullopt;
}
