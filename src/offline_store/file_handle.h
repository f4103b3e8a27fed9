// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// An open POSIX file descriptor, closed when the handle goes. The store works on
// descriptors directly because it needs what QFile doesn't offer: fdatasync, a lock
// that lives and dies with the descriptor, and writes at an explicit offset.
// Every operation returns the system's reason on failure and an empty text on success.
class FileHandle
{
public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(FileHandle &&other) noexcept;
    FileHandle &operator=(FileHandle &&other) noexcept;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    // Descriptors are never inherited by child processes: a child must not keep the
    // store's lock alive after this process ends.
    static FileHandle open(const QString &path, int flags, QString *error);

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    void close();

    QString size(qint64 *size) const;
    QString readAt(qint64 offset, qint64 length, QByteArray *bytes) const;
    QString writeAt(qint64 offset, QByteArrayView bytes) const;
    QString truncate(qint64 length) const;
    // Waits until the written data (and the size) are on the disk.
    QString syncData() const;

    // Makes renames, creations and removals in the folder durable.
    static QString syncFolder(const QString &folder);

    static QString reason(int error);

private:
    explicit FileHandle(int fd)
        : m_fd(fd)
    {
    }
    int m_fd = -1;
};
