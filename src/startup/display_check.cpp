// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/display_check.h"

#include <QtGlobal>

namespace DisplayCheck {

QString missingDisplayMessage(const QStringList &arguments)
{
#if defined(Q_OS_LINUX)
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const qsizetype platformOption = arguments.indexOf(QStringLiteral("-platform"));
    if (platformOption >= 0 && platformOption + 1 < arguments.size())
        platform = arguments.at(platformOption + 1);
    platform = platform.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(';'), 0, 0);

    const bool hasX = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool hasWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool needsX = platform.isEmpty() || platform == QLatin1String("xcb");
    const bool needsWayland = platform.startsWith(QLatin1String("wayland"));
    if ((needsX && !hasX && !(platform.isEmpty() && hasWayland)) || (needsWayland && !hasWayland))
        return QStringLiteral("No display found (DISPLAY is not set). Run the KDS in a virtual display: "
                              "xvfb-run -a -s \"-screen 0 1920x1080x24\" %1")
            .arg(arguments.value(0, QStringLiteral("ravelmoor-kds")));
#else
    Q_UNUSED(arguments);
#endif
    return {};
}

} // namespace DisplayCheck
