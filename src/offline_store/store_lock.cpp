// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/store_lock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A failed opener removes a lock file it created. A process that opened the file
// just before the removal would hold a lock on a file that no longer has a name, so
// a lock only counts when the name still leads to the locked file.
bool stillNamed(const FileHandle &file, const QString &path)
{
    struct stat opened;
    struct stat named;
    if (::fstat(file.descriptor(), &opened) != 0 || ::stat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

StoreLock::Attempt StoreLock::acquire(const QString &path)
{
    Attempt attempt;
    for (int tries = 0; tries < 10; ++tries) {
        QString error;
        // A wrong guess here is harmless: the file is only removed while locked, and
        // every locker checks that the name still leads to what it locked.
        const bool created = ::access(QFile::encodeName(path).constData(), F_OK) != 0;
        FileHandle file = FileHandle::open(path, O_WRONLY | O_CREAT, &error);
        if (!file.isOpen()) {
            attempt.error = error;
            return attempt;
        }
        int result;
        do {
            result = ::flock(file.descriptor(), LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            if (errno == EWOULDBLOCK)
                attempt.heldElsewhere = true;
            else
                attempt.error = FileHandle::reason(errno);
            return attempt;
        }
        if (!stillNamed(file, path))
            continue;
        // The lock file holds no data; empty whatever another program may have left.
        file.truncate(0);
        attempt.lock.m_file = std::move(file);
        attempt.lock.m_path = path;
        attempt.lock.m_createdFile = created;
        return attempt;
    }
    attempt.error = QStringLiteral("the lock file keeps changing under this program");
    return attempt;
}

void StoreLock::abandon()
{
    if (m_file.isOpen() && m_createdFile)
        ::unlink(QFile::encodeName(m_path).constData());
    m_file.close();
}
