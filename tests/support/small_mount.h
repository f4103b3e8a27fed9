// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

// A real file system of a few kilobytes on a fresh folder, for disks that fill up or
// are mounted read-only under the program. Mounting needs root, as in the test
// command; error() says why it did not mount.
class SmallMount
{
public:
    explicit SmallMount(qint64 bytes = 256 * 1024)
        : m_options(QByteArray("size=") + QByteArray::number(bytes) + ",mode=0700")
    {
        if (!m_folder.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return;
        }
        m_mounted = mount("tmpfs", path().toLocal8Bit().constData(), "tmpfs", 0, m_options.constData()) == 0;
        if (!m_mounted)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }

    ~SmallMount()
    {
        if (m_mounted)
            umount2(path().toLocal8Bit().constData(), MNT_DETACH);
    }

    SmallMount(const SmallMount &) = delete;
    SmallMount &operator=(const SmallMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_folder.path(); }

    // Read-only or writable again. Fails while a file on it is open for writing.
    bool setReadOnly(bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return mount("tmpfs", path().toLocal8Bit().constData(), "tmpfs", flags, m_options.constData()) == 0;
    }

    // Takes every free byte; free() gives them back.
    bool fill()
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        return true;
    }
    bool free() { return QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return path() + QStringLiteral("/filler"); }

    QTemporaryDir m_folder;
    QByteArray m_options;
    bool m_mounted = false;
    QString m_error;
};
