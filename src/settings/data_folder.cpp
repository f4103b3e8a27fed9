// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/data_folder.h"

#include <QDir>
#include <QStandardPaths>

QString dataFolderPath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without this check the result would be "/RavelmoorKDS", a folder at the root of the file
    // system.
    if (documents.isEmpty())
        return {};
    return QDir::fromNativeSeparators(documents) + QStringLiteral("/RavelmoorKDS");
}
