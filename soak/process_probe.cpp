// SPDX-License-Identifier: GPL-3.0-or-later
#include "process_probe.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string_view>
#include <unistd.h>

// Takes a snapshot of this process from Linux's /proc/self: resident memory from the status text,
// then descriptors by walking the fd folder and asking readlink which of them are sockets. A
// source that cannot be opened leaves its fields at -1.
ProcessProbe ProcessProbe::read()
{
    ProcessProbe probe;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:")) {
                // "VmRSS:   51200 kB" loses its label and padding, and the first word gives 51200.
                probe.rssKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
                break;
            }
        }
    }
    // The listing holds one descriptor of its own while it runs; it is not counted.
    DIR *folder = ::opendir("/proc/self/fd");
    if (!folder)
        return probe;
    const int own = ::dirfd(folder);
    probe.fds = 0;
    probe.sockets = 0;
    char path[sizeof "/proc/self/fd/" + sizeof(dirent::d_name)];
    char target[256];
    while (const dirent *entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own)
            continue;
        ++probe.fds;
        std::snprintf(path, sizeof path, "/proc/self/fd/%s", entry->d_name);
        // readlink adds no terminating zero, so the length has to bound the view. A cut-off target
        // still keeps its prefix.
        const ssize_t length = ::readlink(path, target, sizeof target);
        if (length > 0 && std::string_view(target, size_t(length)).starts_with("socket:"))
            ++probe.sockets;
    }
    ::closedir(folder);
    return probe;
}
