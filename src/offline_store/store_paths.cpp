// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/store_paths.h"

#include <QDir>

// Derives a store's three paths from one base, so they differ only in their suffix: "/data/" and
// "Outbox" give "/data/outbox.store".
StorePaths StorePaths::forStore(const QString &folder, const QString &storeName)
{
    StorePaths paths;
    paths.folder = folder;
    const QChar separator = QDir::separator();
    // Only one trailing separator is dropped, and a folder of a single character, such as the root
    // "/", stays as it is.
    if (paths.folder.size() > 1 && (paths.folder.endsWith(QLatin1Char('/')) || paths.folder.endsWith(separator)))
        paths.folder.chop(1);
    const QString base = paths.folder + separator + storeName.toLower();
    paths.data = base + QStringLiteral(".store");
    paths.compaction = base + QStringLiteral(".compact");
    paths.lock = base + QStringLiteral(".lock");
    return paths;
}
