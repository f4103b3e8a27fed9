// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/store_opening.h"

#include "offline_store/data_file.h"
#include "utils/console.h"
#include "utils/private_folder.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Brings a store's files into a usable state in one pass: folder, lock, choice of the source file,
// reading and replay, then the changes on disk. Everything gathers in one Result, which carries
// the held lock and the open data handle to the caller; once the lock is held, errors leave
// through the fail lambda, which gives both up. The replay decides the repair: a damaged tail
// alone is cut in place, while gaps before whole frames lead to a rewrite and a second replay.
QString failure(const QString &title, const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot open the %1 %2: %3").arg(title, path, reason);
}

// QFileInfo::exists() follows links, so a link whose target is gone would look like a free name
// without the second test.
bool exists(const QString &path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Copies the bytes a recovery is about to cut into a file of their own beside the
// data file (".damaged", then ".damaged.1" …, never replacing an earlier copy): what
// this program can't read may still be read by hand, so damage never costs data for
// good. Best effort: without room for a copy the recovery goes on all the same.
void keepAside(const QString &dataPath, QByteArrayView bytes)
{
    // Attempt 0 tries ".damaged" and attempts 1 to 99 add their number; when all are taken, no
    // copy is made.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString path = dataPath + QStringLiteral(".damaged");
        if (attempt > 0)
            path += QStringLiteral(".%1").arg(attempt);
        if (exists(path))
            continue;
        QString error;
        // O_EXCL keeps a file that appeared since the check from being overwritten.
        FileHandle copy = FileHandle::open(path, O_WRONLY | O_CREAT | O_EXCL, &error);
        if (!copy.isOpen())
            return;
        error = copy.writeAt(0, bytes);
        if (error.isEmpty())
            error = copy.syncData();
        // A copy that could not be written and synced in full is removed, so it can't pass for a
        // whole one.
        copy.close();
        if (!error.isEmpty())
            ::unlink(QFile::encodeName(path).constData());
        return;
    }
}

} // namespace

StoreOpening::Result StoreOpening::open(const StorePaths &paths, const QString &title,
                                        const FrameCodec::Reading &reading, FrameReplay::AtDamage atDamage)
{
    Result result;
    if (const QString reason = PrivateFolder::make(paths.folder); !reason.isEmpty()) {
        result.error = failure(title, paths.folder, QStringLiteral("the folder can't be created: ") + reason);
        return result;
    }

    StoreLock::Attempt attempt = StoreLock::acquire(paths.lock);
    // Neither of these two returns goes through fail: no lock was obtained, so there is none to
    // give up.
    if (attempt.heldElsewhere) {
        result.heldElsewhere = true;
        result.error = failure(title, paths.lock, QStringLiteral("another process holds its lock"));
        return result;
    }
    if (!attempt.error.isEmpty()) {
        result.error = failure(title, paths.lock, attempt.error);
        return result;
    }
    result.lock = std::move(attempt.lock);
    // Result holds a lock that can only be moved, and it is captured by reference here, so the
    // return needs the explicit std::move.
    auto fail = [&result, &title](const QString &path, const QString &reason) {
        result.lock.abandon();
        result.data.close();
        result.error = failure(title, path, reason);
        return std::move(result);
    };

    const bool dataExists = exists(paths.data);
    const bool compactionExists = exists(paths.compaction);
    // With neither file present the source stays empty, the reading is skipped and an empty data
    // file is created below.
    const QString source = dataExists ? paths.data : (compactionExists ? paths.compaction : QString());

    qint64 size = 0;
    QByteArray bytes;
    if (!source.isEmpty()) {
        QString error;
        result.data = FileHandle::open(source, O_RDWR, &error);
        if (!result.data.isOpen())
            return fail(source, error);
        error = result.data.size(&size);
        if (error.isEmpty())
            error = result.data.readAt(0, size, &bytes);
        if (!error.isEmpty())
            return fail(source, error);
        // An error refuses the file while the disk is still untouched; damage is not an error and
        // is repaired further down.
        result.replay = FrameReplay::replay(bytes, reading, atDamage);
        if (!result.replay.error.isEmpty())
            return fail(source, result.replay.error);
    }

    // From here on the store will open; the changes below make the files match what
    // was read.
    if (dataExists && compactionExists) {
        // A compaction that did not finish: the data file is still whole.
        if (::unlink(QFile::encodeName(paths.compaction).constData()) != 0)
            return fail(paths.compaction, FileHandle::reason(errno));
    } else if (compactionExists) {
        Console::line(
            QStringLiteral("Restoring the %1 %2 from its compaction file %3").arg(title, paths.data, paths.compaction));
        // The open handle follows the file through the rename, so result.data goes on serving
        // under the new name.
        if (std::rename(QFile::encodeName(paths.compaction).constData(), QFile::encodeName(paths.data).constData())
            != 0)
            return fail(paths.compaction, FileHandle::reason(errno));
        // A renamed or new entry is sure to survive a power loss only once its folder is synced
        // too.
        FileHandle::syncFolder(paths.folder);
    } else if (!dataExists) {
        QString error;
        result.data = FileHandle::open(paths.data, O_RDWR | O_CREAT | O_EXCL, &error);
        if (!result.data.isOpen())
            return fail(paths.data, error);
        FileHandle::syncFolder(paths.folder);
    }

    const QList<FrameReplay::Skipped> skipped = result.replay.skipped;
    for (const FrameReplay::Skipped &gap : skipped) {
        Console::line(QStringLiteral("Recovered the %1 %2: %3 at offset %4; took out the %5 bytes up to the next "
                                     "whole frame at offset %6")
                          .arg(title, paths.data, gap.problem)
                          .arg(gap.position)
                          .arg(gap.length)
                          .arg(gap.position + gap.length));
        // The offsets refer to the bytes as they were read, and that buffer stays unchanged
        // through all the repairs.
        keepAside(paths.data, QByteArrayView(bytes).sliced(gap.position, gap.length));
    }
    // With 1000 bytes read and a good length of 900, the last 100 are kept aside and dropped.
    if (result.replay.goodLength < size) {
        Console::line(QStringLiteral("Recovered the %1 %2: %3 at offset %4; kept %5 frames and "
                                     "cut the %6 bytes from there on")
                          .arg(title, paths.data, result.replay.damage)
                          .arg(result.replay.goodLength)
                          .arg(result.replay.frameCount)
                          .arg(size - result.replay.goodLength));
        keepAside(paths.data, QByteArrayView(bytes).sliced(result.replay.goodLength));
        // When there are gaps as well, the rewrite below leaves the tail out, so the file is cut
        // in place only for a tail alone.
        if (skipped.isEmpty()) {
            QString error = result.data.truncate(result.replay.goodLength);
            if (error.isEmpty())
                error = result.data.syncData();
            if (!error.isEmpty())
                return fail(paths.data, error);
        }
    }
    if (!skipped.isEmpty()) {
        // The whole frames alone, in their order, make the file that the next
        // opening reads without a word; their positions are read from it afresh.
        QByteArray whole;
        // With gaps of 20 bytes at 100 and 10 bytes at 200 and a good length of 300, the pieces
        // 0–99, 120–199 and 210–299 are joined into 270 bytes.
        qint64 from = 0;
        for (const FrameReplay::Skipped &gap : skipped) {
            whole += QByteArrayView(bytes).sliced(from, gap.position - from);
            from = gap.position + gap.length;
        }
        whole += QByteArrayView(bytes).sliced(from, result.replay.goodLength - from);
        if (const QString error = DataFile::replaceWhole(paths, whole, &result.data); !error.isEmpty())
            return fail(paths.compaction, error);
        // The first replay's positions still count the bytes just taken out and would point to the
        // wrong places in the new file.
        result.replay = FrameReplay::replay(whole, reading, atDamage);
    }
    return result;
}
