// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/data_file.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr qint64 kCompactionMinimum = 60;
constexpr double kCompactionRatio = 0.15;
} // namespace

// Takes over the open descriptor and the state found by replaying the file. The end must lie right
// behind the last good frame, because append() writes there, and each span must cover one whole
// frame, because compact() copies those bytes without decoding them.
DataFile::DataFile(const StorePaths &paths, FileHandle file, qint64 end, QMap<StoreKey, Span> index,
                   qint64 deletedEntries)
    : m_paths(paths)
    , m_file(std::move(file))
    , m_end(end)
    , m_index(std::move(index))
    , m_deletedEntries(deletedEntries)
{
}

// The index, the obsolete count and m_end change only after both the write and the sync succeeded,
// so after a failed batch they still describe the file as it was before.
QString DataFile::append(const QList<PendingFrame> &frames)
{
    QByteArray batch;
    for (const PendingFrame &frame : frames)
        batch.append(frame.bytes);

    QString error = m_file.writeAt(m_end, batch);
    if (error.isEmpty())
        error = m_file.syncData();
    if (!error.isEmpty()) {
        // Best effort: if the cut fails too, the next append overwrites the bytes,
        // and a reopen cuts whatever torn frame is left after the last good one.
        m_file.truncate(m_end);
        return error;
    }

    // With m_end at 100, frames of 30 and 20 bytes get positions 100 and 130, and the new end is
    // 150.
    qint64 position = m_end;
    for (const PendingFrame &frame : frames) {
        // Looked up before the index changes: replacing or deleting a live key makes its earlier
        // frame obsolete, while deleting a key that isn't live adds nothing to the count.
        const bool wasLive = m_index.contains(frame.key);
        if (frame.isDeletion)
            m_index.remove(frame.key);
        else
            m_index.insert(frame.key, Span{position, frame.bytes.size()});
        if (wasLive)
            ++m_deletedEntries;
        position += frame.bytes.size();
    }
    m_end = position;
    return {};
}

bool DataFile::compactionDue() const
{
    if (m_deletedEntries <= kCompactionMinimum)
        return false;
    // 61 obsolete frames against 400 live keys give 0.1525, so compaction is due; against 500 they
    // give 0.122, and it is not. The check for an empty index comes first because there is nothing
    // to divide by.
    return m_index.isEmpty() || double(m_deletedEntries) / double(m_index.size()) > kCompactionRatio;
}

QString DataFile::replaceWhole(const StorePaths &paths, QByteArrayView bytes, FileHandle *replaced,
                               QString *folderWarning)
{
    QString error;
    FileHandle copy = FileHandle::open(paths.compaction, O_RDWR | O_CREAT | O_TRUNC, &error);
    if (copy.isOpen()) {
        error = copy.writeAt(0, bytes);
        // Synced before the rename; otherwise a crash could leave the data file's name on contents
        // that had not reached the disk.
        if (error.isEmpty())
            error = copy.syncData();
        if (error.isEmpty()
            && std::rename(QFile::encodeName(paths.compaction).constData(), QFile::encodeName(paths.data).constData())
                   != 0)
            error = FileHandle::reason(errno);
    }
    if (!error.isEmpty()) {
        ::unlink(QFile::encodeName(paths.compaction).constData());
        return error;
    }
    // The rename has already taken effect here, so a folder that can't be synced yields a warning
    // and not a failure.
    const QString warning = FileHandle::syncFolder(paths.folder);
    if (folderWarning)
        *folderWarning = warning;
    *replaced = std::move(copy);
    return {};
}

// Deletion frames are left out of the copy. That loses nothing, because the older frames they
// cancel are left out too.
DataFile::CompactionOutcome DataFile::compact()
{
    CompactionOutcome outcome;
    QList<std::pair<StoreKey, Span>> live;
    for (auto it = m_index.cbegin(); it != m_index.cend(); ++it)
        live.append({it.key(), it.value()});
    std::sort(live.begin(), live.end(),
              [](const auto &a, const auto &b) { return a.second.position < b.second.position; });

    QByteArray copy;
    for (const auto &[key, span] : std::as_const(live)) {
        QByteArray frame;
        // A frame that can't be read ends the compaction before the compaction file is touched, so
        // no live key is dropped.
        if (const QString error = m_file.readAt(span.position, span.length, &frame); !error.isEmpty()) {
            outcome.error = QStringLiteral("the frame of key %1 at offset %2 can't be read in full: %3")
                                .arg(key.describe())
                                .arg(span.position)
                                .arg(error);
            return outcome;
        }
        copy.append(frame);
    }

    FileHandle compacted;
    if (const QString error = replaceWhole(m_paths, copy, &compacted, &outcome.warning); !error.isEmpty()) {
        outcome.error = QStringLiteral("%1: %2").arg(m_paths.compaction, error);
        return outcome;
    }

    // The compacted file now carries the data file's name; its descriptor is the new
    // data file, and the old one refers to the replaced file.
    m_file = std::move(compacted);
    // The spans still point into the replaced file, so they are worked out again in the order of
    // copying. Live frames of 30 bytes at 0 and 20 bytes at 50 end up at 0 and 30, with the end at
    // 50.
    qint64 position = 0;
    for (const auto &[key, span] : std::as_const(live)) {
        m_index[key] = Span{position, span.length};
        position += span.length;
    }
    m_end = position;
    m_deletedEntries = 0;
    return outcome;
}
