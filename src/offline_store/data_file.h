// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/file_handle.h"
#include "offline_store/store_key.h"
#include "offline_store/store_paths.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// The data file as it is on disk: where the frame that last wrote each live key lies,
// how many frames are obsolete, and the end where the next frame goes. It is used by
// the store's write queue only, one task at a time, so nothing here is shared.
class DataFile
{
public:
    struct Span
    {
        qint64 position = 0;
        qint64 length = 0;
    };

    struct PendingFrame
    {
        StoreKey key;
        QByteArray bytes;
        bool isDeletion = false;
    };

    struct CompactionOutcome
    {
        // The compaction did not happen; the data file is as it was.
        QString error;
        // The compaction happened but the folder could not be synced, so after a
        // system crash the old, equally complete data file may come back.
        QString warning;
    };

    DataFile(const StorePaths &paths, FileHandle file, qint64 end, QMap<StoreKey, Span> index, qint64 deletedEntries);

    // Writes the frames as one append at the end and waits until they are on the
    // disk. On failure the file is cut back to where the batch began and the reason
    // is returned; the next append starts from there again.
    QString append(const QList<PendingFrame> &frames);

    // More than 60 obsolete frames, and more than 0.15 of them per live key.
    bool compactionDue() const;

    // Copies the frame that last wrote each live key, in file order, into the
    // compaction file, syncs it, renames it over the data file and syncs the folder.
    CompactionOutcome compact();

    // Puts `bytes` in place of the data file: written to the compaction file, synced and
    // renamed over it, so that a crash leaves either the old file or the new one whole.
    // Returns the reason on failure (the compaction file is then gone); on success
    // `*replaced` is the new data file and `*folderWarning` says whether the folder
    // could not be synced.
    static QString replaceWhole(const StorePaths &paths, QByteArrayView bytes, FileHandle *replaced,
                                QString *folderWarning = nullptr);

    qint64 end() const { return m_end; }
    qint64 deletedEntries() const { return m_deletedEntries; }

private:
    StorePaths m_paths;
    FileHandle m_file;
    qint64 m_end = 0;
    QMap<StoreKey, Span> m_index;
    qint64 m_deletedEntries = 0;
};
