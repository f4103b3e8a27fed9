// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/typeface.h"

#include "custom_widgets/text_style.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace Typeface {

QString load()
{
    QStringList failed;
    // Each weight is its own file. A failure does not end the loop, so the returned line can name
    // several files.
    for (const char *file : {"Poppins_400Regular.ttf", "Poppins_500Medium.ttf", "Poppins_600SemiBold.ttf",
                             "Poppins_700Bold.ttf", "Poppins_800ExtraBold.ttf"}) {
        const QString path = QStringLiteral(":/fonts/") + QLatin1String(file);
        if (QFontDatabase::addApplicationFont(path) < 0)
            failed << path;
    }
    // Set after the files are registered, so that the family can be found, and set even when some
    // of them failed.
    QGuiApplication::setFont(normalTextStyle().font());
    if (failed.isEmpty())
        return {};
    return QStringLiteral("Could not load the typeface files: %1").arg(failed.join(QStringLiteral(", ")));
}

} // namespace Typeface
