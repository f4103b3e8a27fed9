#include "offline_store/store_opening.h"

#include "utils/console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot open the remembered-login store %1: %2").arg(path, reason);
}

bool exists(const QString &path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

} // namespace

StoreOpening::Result StoreOpening::open(const StorePaths &paths)
{
    Result result;
    if (!QDir().mkpath(paths.folder)) {
        result.error = failure(paths.folder, QStringLiteral("the folder can't be created"));
        return result;
    }

    StoreLock::Attempt attempt = StoreLock::acquire(paths.lock);
    if (attempt.heldElsewhere) {
        result.heldElsewhere = true;
        result.error = failure(paths.lock, QStringLiteral("another process holds its lock"));
        return result;
    }
    if (!attempt.error.isEmpty()) {
        result.error = failure(paths.lock, attempt.error);
        return result;
    }
    result.lock = std::move(attempt.lock);
    auto fail = [&result](const QString &path, const QString &reason) {
        result.lock.abandon();
        result.data.close();
        result.error = failure(path, reason);
        return std::move(result);
    };

    const bool dataExists = exists(paths.data);
    const bool compactionExists = exists(paths.compaction);
    const QString source = dataExists ? paths.data : (compactionExists ? paths.compaction : QString());

    qint64 size = 0;
    if (!source.isEmpty()) {
        QString error;
        result.data = FileHandle::open(source, O_RDWR, &error);
        if (!result.data.isOpen())
            return fail(source, error);
        QByteArray bytes;
        error = result.data.size(&size);
        if (error.isEmpty())
            error = result.data.readAt(0, size, &bytes);
        if (!error.isEmpty())
            return fail(source, error);
        result.replay = FrameReplay::replay(bytes);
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
        Console::line(QStringLiteral("Restoring the remembered-login store %1 from its compaction file %2")
                          .arg(paths.data, paths.compaction));
        if (std::rename(QFile::encodeName(paths.compaction).constData(), QFile::encodeName(paths.data).constData())
            != 0)
            return fail(paths.compaction, FileHandle::reason(errno));
        FileHandle::syncFolder(paths.folder);
    } else if (!dataExists) {
        QString error;
        result.data = FileHandle::open(paths.data, O_RDWR | O_CREAT | O_EXCL, &error);
        if (!result.data.isOpen())
            return fail(paths.data, error);
        FileHandle::syncFolder(paths.folder);
    }

    if (result.replay.goodLength < size) {
        Console::line(QStringLiteral("Recovered the remembered-login store %1: %2 at offset %3; kept %4 frames and "
                                     "cut the %5 bytes from there on")
                          .arg(paths.data, result.replay.damage)
                          .arg(result.replay.goodLength)
                          .arg(result.replay.frameCount)
                          .arg(size - result.replay.goodLength));
        QString error = result.data.truncate(result.replay.goodLength);
        if (error.isEmpty())
            error = result.data.syncData();
        if (!error.isEmpty())
            return fail(paths.data, error);
    }
    return result;
}
