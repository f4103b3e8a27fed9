// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where a store keeps its three files: the folder joined with the platform's
// separator to the store name in lower case plus ".store" (data), ".compact"
// (a compaction in progress, or one that was cut short) and ".lock".
struct StorePaths
{
    QString folder;
    QString data;
    QString compaction;
    QString lock;

    static StorePaths forStore(const QString &folder, const QString &storeName);
};
