// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/display_check.h"

#include <QtGlobal>

namespace DisplayCheck {

QString missingDisplayMessage(const QStringList &arguments)
{
#if defined(Q_OS_LINUX)
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // The toolkit takes its options with one dash or two; the last one given wins.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-platform") || arguments.at(i) == QLatin1String("--platform"))
            platform = arguments.at(i + 1);
    }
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
