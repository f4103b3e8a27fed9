// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/file_handle.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Gives a POSIX descriptor a single owner and wraps the system calls the store makes on it. Moving
// a handle passes the descriptor on and leaves -1 behind, which close() ignores, so a moved-from
// handle can be destroyed without closing anything. Reads and writes name their offset, so no file
// position has to be kept in step between calls. Failures are turned into text from errno by
// reason().
FileHandle::~FileHandle()
{
    close();
}

FileHandle::FileHandle(FileHandle &&other) noexcept
    : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    // Without this check, assigning a handle to itself would close its descriptor and leave it at
    // -1.
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

QString FileHandle::reason(int error)
{
    return qt_error_string(error);
}

FileHandle FileHandle::open(const QString &path, int flags, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // What the stores hold (e-mail addresses, the kitchen's changes) is the user's alone.
        fd = ::open(name.constData(), flags | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && error)
        *error = reason(errno);
    // After a failure fd is -1, so the caller gets a handle that isn't open.
    return FileHandle(fd);
}

void FileHandle::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QString FileHandle::size(qint64 *size) const
{
    struct stat status;
    if (::fstat(m_fd, &status) != 0)
        return reason(errno);
    *size = status.st_size;
    return {};
}

QString FileHandle::readAt(qint64 offset, qint64 length, QByteArray *bytes) const
{
    bytes->resize(length);
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_fd, bytes->data() + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return reason(errno);
        // pread returns 0 at the end of the file, and without this exit the loop would not finish.
        // Reading 40 bytes at offset 100 of a 110-byte file reports an end after 110 bytes where
        // 140 were expected.
        if (got == 0)
            return QStringLiteral("the file ends after %1 bytes, %2 were expected")
                .arg(offset + done)
                .arg(offset + length);
        done += got;
    }
    return {};
}

QString FileHandle::writeAt(qint64 offset, QByteArrayView bytes) const
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(m_fd, bytes.data() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return reason(errno);
        // pwrite may take fewer bytes than offered; the loop goes on with the rest.
        done += put;
    }
    return {};
}

QString FileHandle::truncate(qint64 length) const
{
    int result;
    do {
        result = ::ftruncate(m_fd, off_t(length));
    } while (result != 0 && errno == EINTR);
    return result == 0 ? QString() : reason(errno);
}

QString FileHandle::syncData() const
{
#if defined(Q_OS_LINUX)
    // fdatasync leaves out metadata such as timestamps but still writes a changed file size, which
    // an append needs.
    const int result = ::fdatasync(m_fd);
#else
    const int result = ::fsync(m_fd);
#endif
    return result == 0 ? QString() : reason(errno);
}

QString FileHandle::syncFolder(const QString &folder)
{
    QString error;
    const FileHandle handle = open(folder, O_RDONLY | O_DIRECTORY, &error);
    if (!handle.isOpen())
        return error;
    return ::fsync(handle.descriptor()) == 0 ? QString() : reason(errno);
}
