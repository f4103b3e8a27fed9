// SPDX-License-Identifier: GPL-3.0-or-later
#include "utils/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace PrivateFolder {

QString make(const QString &path)
{
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent))
        return QStringLiteral("its folder %1 can't be created").arg(parent);
    const QByteArray name = QFile::encodeName(path);
    // Made with its mode from the start: never readable by others, not even for a moment.
    if (::mkdir(name.constData(), mode) != 0 && errno != EEXIST)
        return qt_error_string(errno);
    struct stat status;
    if (::stat(name.constData(), &status) != 0)
        return qt_error_string(errno);
    if (!S_ISDIR(status.st_mode))
        return qt_error_string(ENOTDIR);
    // Best effort: a folder that belongs to someone else stays as its owner wants.
    if ((status.st_mode & 07777) != mode)
        ::chmod(name.constData(), mode);
    return {};
}

} // namespace PrivateFolder
